// The debugger protocol's texts, against a fake debug interface and the real engine.
#include "BackendFixture.h"
#include "IDEBackend2.h"
#include "LoopBound.h"
#include "TressilTalkConstants.h"
#include "VlScript/ParserAPI.h"
#include "VlCore/LiveObject.h"
#include "VlCore/LivePropertyInfo.h"
#include "VlCore/LivePropertyManager.h"

#include <chrono>
#include <fstream>
#include <memory>
#include <thread>

namespace {

using namespace debugger_test;
namespace Protocol = VlObjects::DebugProtocol;

// Splits at each line feed. Text after the last one becomes an entry of its own, but a closing
// line feed adds no empty entry: "a\n\nb\n" gives "a", "" and "b". The size checks below rely on
// that.
std::vector<std::string> lines(const std::string& text)
{
    std::vector<std::string> out;
    std::size_t from = 0;
    for (std::size_t at; (at = text.find('\n', from)) != std::string::npos; from = at + 1)
        out.push_back(text.substr(from, at - from));
    if (from < text.size())
        out.push_back(text.substr(from));
    return out;
}

TEST(ProtocolTextTest, ListEscapingHeaderValuesAndTheCut)
{
    // The input is a, backslash, b, comma, c, line feed, d. Backslash and comma each gain a
    // backslash in front, and the line feed becomes the two characters backslash and n, so an item
    // can hold neither a bare separator nor a line end.
    EXPECT_EQ(str(Protocol::escapeList(SoString("a\\b,c\nd"))), "a\\\\b\\,c\\nd");
    EXPECT_EQ(str(Protocol::headerValue(SoString("one\r\ntwo\n"))), "one\\r\\ntwo\\n");
    // The wire carries no NUL: each form writes it as "\0".
    const SoString withNul("a\0b\\0", 5);
    // The input holds both a real NUL and the two characters backslash and zero. The list form
    // doubles the backslash, so the two stay distinct. The header and body forms below leave the
    // backslash alone, and there both come out as the same text.
    EXPECT_EQ(str(Protocol::escapeList(withNul)), "a\\0b\\\\0");
    EXPECT_EQ(str(Protocol::headerValue(withNul)), "a\\0b\\0");
    EXPECT_EQ(str(Protocol::wireBody(withNul)), "a\\0b\\0");
    EXPECT_EQ(Protocol::parseNumber(SoString("42")), 42);
    // Text that is no number gives 0, as does an empty one, so a caller cannot tell a missing or
    // malformed number from a real 0.
    EXPECT_EQ(Protocol::parseNumber(SoString("x")), 0);
    EXPECT_EQ(Protocol::parseNumber(SoString("")), 0);

    std::u16string longText(70000, u'x');
    // 60000 code units are kept and three dots follow, which makes 60003.
    EXPECT_EQ(Protocol::cutText(String(longText)).length(), 60003u);
    // A pair that straddles the cut goes whole.
    std::u16string pairs(59999, u'x');
    // The emoji takes units 59999 and 60000, counted from zero, so a cut after 60000 units would
    // keep the first half of the pair alone. The expected text therefore has 59999 units before
    // the dots, one fewer than a plain cut.
    pairs += u"\U0001F600tail";
    const String cut = Protocol::cutText(String(pairs));
    EXPECT_EQ(cut.str(), std::u16string(59999, u'x') + u"...");
    EXPECT_EQ(Protocol::cutText(String("short")).encode(), "short");
}

TEST(ProtocolTextTest, CommandTableAndInfo)
{
    EXPECT_EQ(Protocol::kCommandCount, 37);
    // The lookup heeds case: "Eval" and "eval" are two commands with different ids. "getinfo",
    // which differs from the GetInfo command in case, and the empty name share the id 0x1001.
    struct Case {
        const char* name;
        int id;
    } const cases[] = {{"GetScript", 0x1002}, {"execute", 0x1005}, {"GetClassInfo", 0x1102}, {"eval", 0x2105},
        {"Eval", 0x2002}, {"Halt", 0x21}, {"stepout", 0x69}, {"getinfo", 0x1001}, {"", 0x1001}};
    for (const auto& c : cases)
        EXPECT_EQ(Protocol::commandID(SoString(c.name)), c.id) << c.name;
    const auto info = lines(str(Protocol::infoText()));
    ASSERT_EQ(info.size(), 2u);
    EXPECT_EQ(info[0], "4.5.6");
    EXPECT_EQ(info[1].substr(0, 38), "GetScript,PutScript,Connect,RunFile,Ge");
    // 37 names need 36 separators, so this count has to change together with kCommandCount. The
    // checks on the start and the end pin the order of the names as well.
    EXPECT_EQ(std::count(info[1].begin(), info[1].end(), ','), 36);
    EXPECT_EQ(info[1].substr(info[1].size() - 16), "stepover,stepout");
}

TEST(ProtocolTextTest, CDATAIsSplitAtEveryEnd)
{
    VlCore::XML print(String("print"));
    Protocol::addCDATA(print, String("a]]>b]]>c"));
    // A CDATA section cannot contain its own end mark, so each "]]>" is divided between two
    // sections: one closes after "]]" and the next opens with ">". Two marks in the text thus give
    // three sections: "a]]", ">b]]" and ">c".
    EXPECT_EQ(print.toXMLString().encode(), "<print><![CDATA[a]]]]><![CDATA[>b]]]]><![CDATA[>c]]></print>");
    VlCore::Error error;
    // A parser joins neighbouring sections again, so the reader gets the original text without
    // knowing about the split.
    auto back = VlCore::XML::parse(print.toXMLString(), error);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->getText().encode(), "a]]>b]]>c");
}

TEST(ProtocolTextTest, ProfilerLines)
{
    // The second record has no function name and the same file as the one before it, and its line
    // stops after the three numbers. The third has no name either but a new file, so an empty
    // field holds the name's place and the file stays the fifth field.
    std::vector<VlScript::ProfilerData> records(3);
    records[0] = {1, 1500, 4, String("twice"), String("/s/a.js")};
    records[1] = {9, 20, 1, String(), String("/s/a.js")};
    records[2] = {3, 7, 2, String(), String("/s/b,c.js")};
    EXPECT_EQ(str(Protocol::profileLines(records)), "1,1500,4,twice,/s/a.js\n9,20,1\n3,7,2,,/s/b\\,c.js\n");
}

TEST_F(BackendTest, GetInfoAndCaseSensitiveCommands)
{
    auto info = request({{"Command", "GetInfo"}});
    EXPECT_EQ(info.first, 0);
    EXPECT_EQ(lines(info.second).at(0), "4.5.6");
    // A name in the wrong case is refused with code 32 and a text, while User just below is
    // accepted and answered with an empty body whatever it carries.
    auto wrong = request({{"Command", "getinfo"}});
    EXPECT_EQ(wrong.first, 32);
    EXPECT_EQ(wrong.second, "Operation not supported");
    auto user = request({{"Command", "User"}}, "anything");
    EXPECT_EQ(user, (std::pair<long, std::string> {0, ""}));
}

TEST_F(BackendTest, TheEnginesList)
{
    EXPECT_EQ(request({{"Command", "Connect"}}).second, "main\n");
    // A second engine appears in the list as soon as it exists. Its name has a comma to show the
    // difference between the forms: the text reply escapes it, the XML attribute carries it as it
    // is.
    VlScript::Engine* other = VlScript::Engine::createEngine(0x10000);
    other->setName(String("side,car"));
    EXPECT_EQ(request({{"Command", "Connect"}}).second, "main\nside\\,car\n");
    EXPECT_NE(xmlRequest("<connect/>").second.find("<engine name=\"side,car\" state=\"active\"/>"), std::string::npos);
    // The release takes the engine off the list, which the nameless case below needs, since it is
    // about a sole engine.
    other->release();
    // The only engine, without a name, is called main from then on.
    engine->setName(String());
    EXPECT_EQ(request({{"Command", "Connect"}}).second, "main\n");
    // The name is written to the engine itself while the list is made, not just shown in the
    // reply.
    EXPECT_EQ(engine->getName().encode(), "main");

    auto xml = xmlRequest("<connect/>");
    EXPECT_EQ(xml.first, 0);
    EXPECT_EQ(xml.second, "<engines engine=\"\"><engine name=\"main\" state=\"active\"/></engines>");
}

TEST_F(BackendTest, EvalRepliesNameTheType)
{
    // A reply is the type, a comma and the value, with the value escaped as a list item. The
    // array's text is "1,2", so its comma arrives as "\,", and the one unescaped comma still marks
    // where the type ends.
    struct Case {
        const char* script;
        const char* reply;
    } const cases[] = {
        {"undefined", "undefined,undefined"},
        {"null", "null,null"},
        {"1 == 1", "boolean,true"},
        {"1.5", "number,1.5"},
        {"'a,b\\n'", "string,a\\,b\\n"},
        {"[1, 2]", "Array,1\\,2"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(
            request({{"Command", "Eval"}, {"Engine", "main"}}, c.script), (std::pair<long, std::string> {0, c.reply}))
            << c.script;
    // Joining 70001 empty elements gives 70000 letters, above the limit of 60000. The cut applies
    // to the value alone: the "string," in front does not count towards it.
    auto longText = request({{"Command", "Eval"}, {"Engine", "main"}}, "new Array(70001).join('y')");
    EXPECT_EQ(longText.second, "string," + std::string(60000, 'y') + "...");
    // The number set on the thrown error becomes the code of the reply, and the body holds the
    // message. An error without a number of its own is answered with 1, as the throwing case in
    // EvalRestoresTheEngineSettingsHoweverItEnds shows.
    auto failing
        = request({{"Command", "Eval"}, {"Engine", "main"}}, "var e = new Error('bad'); e.number = 77; throw e;");
    EXPECT_EQ(failing.first, 77);
    EXPECT_NE(failing.second.find("bad"), std::string::npos);
    EXPECT_EQ(request({{"Command", "Eval"}, {"Engine", "main"}, {"ScriptID", "(anon)"}}).first, 32);
}

TEST_F(BackendTest, EngineSelectionErrors)
{
    // The engine is looked up for each of these commands, and an unknown name gives 57, unlike the
    // 32 below for an engine that exists but runs no script.
    for (const char* command : {"Eval", "GetScripts", "Variables"}) {
        auto r = request({{"Command", command}, {"Engine", "nope"}}, "1");
        EXPECT_EQ(r.first, 57) << command;
        EXPECT_EQ(r.second, "Execution stopped");
    }
    // A run command names an engine that is not running here.
    EXPECT_EQ(request({{"Command", "Continue"}, {"Engine", "main"}}).first, 32);
    EXPECT_EQ(request({{"Command", "SwitchFrame"}, {"Engine", "main"}}, "1").first, 32);
    // The refusals came before the debug interface was called, so nothing may be recorded there.
    EXPECT_TRUE(fake.commands.empty());
}

TEST_F(BackendTest, RunFileEvaluatesInANamedEngine)
{
    EXPECT_EQ(request({{"Command", "RunFile"}, {"Engine", "main"}, {"File", "/s/r.js"}}, "2 + 2"),
        (std::pair<long, std::string> {0, "number,4"}));
    // Without an engine the text goes to the application as a script message; the host's
    // backend has no application name to send it to.
    EXPECT_EQ(request({{"Command", "RunFile"}, {"File", "/s/r.js"}}, "2 + 2").first, 1);
    // An unknown engine is an error of its own. The text is not sent to the application instead,
    // which would have given 1 as in the case above.
    EXPECT_EQ(request({{"Command", "RunFile"}, {"Engine", "nope"}}, "1").first, 57);
}

// Inside a running script: run commands reach the engine, evaluation and RunFile are refused.
TEST_F(BackendTest, RequestsWhileTheEngineRuns)
{
    std::vector<std::pair<long, std::string>> seen;
    // The hook is called again and again while the script loops. The requests go out on the first
    // call alone; later calls return 1, which lets the loop go on, so that the Halt or the time
    // limit has to end it.
    whileRunning = [&] {
        if (!seen.empty())
            return 1;
        seen.push_back(request({{"Command", "RunFile"}, {"File", "/s/x.js"}}, "1"));
        seen.push_back(request({{"Command", "Eval"}, {"Engine", "main"}}, "1"));
        // 1025 is 0x401, so this command turns on two of the bits in 0x403 and the Halt further
        // down has something to clear.
        seen.push_back(
            request({{"Command", "Continue"}, {"Engine", "main"}, {"Profiling", "2"}, {"DebugFlags", "1025"}}));
        seen.push_back(request({{"Command", "SwitchFrame"}, {"Engine", "main"}}, "2"));
        seen.push_back(request({{"Command", "Halt"}, {"Engine", "main"}, {"IgnoreErrors", "1"}}));
        return 1;
    };
    // The start value has bits on both sides of the mask 0x403. Traced through: 0x7002 becomes
    // 0x7401 with the Continue, which drops 0x2 and adds 0x401, and 0x7000 with the Halt, which
    // brings no flags.
    engine->setDebugFlags(0x7000 | 0x2);
    // The bound is handed to the engine as its time limit. A Halt that is not obeyed therefore
    // still ends the run, but too late for the check in runWithinLoopBound.
    EXPECT_EQ(runWithinLoopBound([&](unsigned bound) {
        return engine->evaluate(String("while (true) {}"), nullptr, 0, String(), 1, bound);
    }),
        VlCore::kErrStopped);
    // The checks below index into the list, so a wrong count has to end the test here.
    ASSERT_EQ(seen.size(), 5u);
    EXPECT_EQ(seen[0], (std::pair<long, std::string> {1, "ENGINE BUSY"}));
    EXPECT_EQ(seen[1], (std::pair<long, std::string> {1, "ENGINE BUSY"}));
    EXPECT_EQ(seen[2].first, 0);
    EXPECT_EQ(seen[3].first, 0);
    EXPECT_EQ(seen[4].first, 0);
    // Continue arrives as "r" and the Halt with IgnoreErrors as "!!". SwitchFrame is no entry in
    // this list: it sets the level, taken from the request's body.
    EXPECT_EQ(fake.commands, (std::vector<std::string> {"r", "!!"}));
    EXPECT_EQ(fake.level, 2);
    // Each run command merges its flags: the Halt without any left the bits outside 0x403.
    EXPECT_EQ(engine->getDebugFlags(), 0x7000u);
    // The engine's record went with the end of its script and put the profiling level back.
    EXPECT_EQ(engine->getProfilingLevel(), 0);
}

TEST_F(BackendTest, EvalRestoresTheEngineSettingsHoweverItEnds)
{
    auto* parser = static_cast<VlScript::ParserAPI*>(engine->getInterface(VlScript::kParserAPI));
    parser->setIncludePath(String("/inc"));
    // These values differ from those in the request headers below, so a setting that is not put
    // back shows up. 1027 is 0x403, while 0x10 lies outside that mask.
    engine->setProfilingLevel(3);
    engine->setDebugFlags(0x10);
    const std::string script = folder + "/probe.js";
    // The temporary stream closes at the end of the statement, so the text is in the file before a
    // request reads it.
    std::ofstream(script) << "[typeof x, 'ok']";
    // One case for each way an evaluation can end: a result, a syntax error, a thrown error, and a
    // script read from a file because the body is empty and ScriptID names it. The engine is
    // shared, so a setting lost in one case would also fail the cases after it.
    struct Case {
        std::string body;
        std::string scriptID;
        long code;
    } const cases[]
        = {{"1 + 1", "", 0}, {"syntax error here", "", 25}, {"throw new Error('x')", "", 1}, {"", script, 0}};
    for (const auto& c : cases) {
        std::vector<std::pair<const char*, std::string>> headers {
            {"Command", "Eval"}, {"Engine", "main"}, {"DebugLevel", "0"}, {"Profiling", "1"}, {"DebugFlags", "1027"}};
        if (!c.scriptID.empty())
            headers.push_back({"ScriptID", c.scriptID});
        EXPECT_EQ(request(headers, c.body).first, c.code) << c.body;
        EXPECT_EQ(engine->getDebugLevel(), 1);
        EXPECT_EQ(engine->getProfilingLevel(), 3);
        EXPECT_EQ(engine->getDebugFlags(), 0x10u);
        EXPECT_EQ(parser->getIncludePath().encode(), "/inc");
        // A failed evaluation reports its error in the reply and leaves none behind on the engine.
        EXPECT_EQ(engine->getLastError().getCode(), 0);
    }
    EXPECT_EQ(request({{"Command", "Eval"}, {"Engine", "main"}, {"ScriptID", script}}).second, "Array,undefined\\,ok");
}

TEST_F(BackendTest, AScriptFileWithAByteOrderMarkIsReadInItsEncoding)
{
    const std::string script = folder + "/utf16.js";
    const std::u16string text = u"'\u00e9t\u00e9'";
    // FF FE is the byte order mark of little-endian UTF-16, so the loop writes the low byte of
    // each unit first: U+00E9 becomes E9 00. Read as single bytes, the text would come out wrong.
    std::string bytes("\xFF\xFE", 2);
    for (char16_t unit : text) {
        bytes += char(unit & 0xFF);
        bytes += char(unit >> 8);
    }
    std::ofstream(script, std::ios::binary) << bytes;
    EXPECT_EQ(request({{"Command", "Eval"}, {"Engine", "main"}, {"ScriptID", script}}).second, "string,\u00e9t\u00e9");
    // A file that cannot be found gives code 2, not the 32 that "(anon)" gets as a ScriptID.
    EXPECT_EQ(request({{"Command", "Eval"}, {"Engine", "main"}, {"ScriptID", folder + "/missing.js"}}).first, 2);
}

TEST_F(BackendTest, VariablesAsksForThePropertiesAndEscapesEveryField)
{
    // The first property has a comma in its name, the second a line feed and a comma in its value,
    // so both fields are seen to be escaped. A read-only property gets a fourth field, "true"; for
    // others the line ends after the value.
    fake.replies["get-properties"]
        = "<properties><property type=\"number\" name=\"a,b\" readonly=\"false\">1</property>"
          "<property type=\"string\" name=\"s\" readonly=\"true\">x\ny,z</property></properties>";
    auto r
        = request({{"Command", "Variables"}, {"Engine", "main"}, {"Exclude", "p,q"}, {"MaxArrayElements", "5"}}, "obj");
    EXPECT_EQ(r, (std::pair<long, std::string> {0, "number,a\\,b,1\nstring,s,x\\ny\\,z,true\n"}));
    ASSERT_EQ(fake.requests.size(), 1u);
    // The body of the command becomes the object, Exclude and MaxArrayElements become attributes,
    // and all="true" is added without a header asking for it.
    EXPECT_EQ(
        fake.requests[0], "<get-properties engine=\"main\" object=\"obj\" exclude=\"p,q\" max=\"5\" all=\"true\"/>");
}

TEST_F(BackendTest, ProfilerDataOfTheLastEvaluationThenOfTheInterface)
{
    fake.profile = {{2, 10, 1, String("f"), String("/s/a.js")}};
    EXPECT_EQ(request({{"Command", "Eval"}, {"Engine", "main"}, {"Profiling", "1"}}, "1").first, 0);
    EXPECT_EQ(fake.resets, 1);
    // The fake now holds other data, so a first reply with "f" proves that the records were stored
    // when the evaluation ended. The second reply is empty and not "g", because the first one
    // emptied the store.
    fake.profile = {{5, 3, 2, String("g"), String("/s/b.js")}};
    EXPECT_EQ(request({{"Command", "ProfilerData"}, {"Engine", "main"}}).second, "2,10,1,f,/s/a.js\n");
    // The store is empty now; without a record of the engine nothing is read.
    EXPECT_EQ(request({{"Command", "ProfilerData"}, {"Engine", "main"}}).second, "");
}

TEST_F(BackendTest, GetScriptsListsTheScriptsFolder)
{
    const std::string scripts = folder + "/scripts";
    ASSERT_EQ(mkdir(scripts.c_str(), 0700), 0);
    // A folder with the name of a script checks that folders are told apart by what they are. In
    // the reply its line ends in a single backslash, which the lines of files lack.
    ASSERT_EQ(mkdir((scripts + "/more.js").c_str(), 0700), 0);
    std::ofstream(scripts + "/b.js") << "1";
    std::ofstream(scripts + "/a,1.js") << "1";
    std::ofstream(scripts + "/more.js/c.js") << "1";
    std::ofstream(scripts + "/notes.txt") << "1";
    backend->setScriptsFolder(VlCore::FileSpec(String(scripts)));
    static_cast<VlScript::ParserAPI*>(engine->getInterface(VlScript::kParserAPI))->setIncludePath(String("/i;/j"));
    // The expected order is the folder, then the files beside it by name, then the contents of the
    // folder. notes.txt is left out, and c.js is listed by its bare name with the full path after
    // it. An empty line separates the list from the include path.
    auto r = request({{"Command", "GetScripts"}, {"Engine", "main"}});
    EXPECT_EQ(r.second,
        "more.js," + scripts + "/more.js\\\n" + "a\\,1.js," + scripts + "/a\\,1.js\n" + "b.js," + scripts + "/b.js\n"
            + "c.js," + scripts + "/more.js/c.js\n\n/i;/j\n");
    auto xml = xmlRequest("<get-scripts engine=\"main\"/>");
    EXPECT_EQ(xml.first, 0);
    EXPECT_NE(xml.second.find("<scripts includepath=\"/i;/j\"><script name=\"more.js\" id=\"" + scripts
                  + "/more.js\" state=\"exec\" readonly=\"false\"/><script name=\"a,1.js\""),
        std::string::npos);
}

TEST_F(BackendTest, GetScriptAndPlatformCommands)
{
    // The fake has a script to give, so the 32 below comes from the engine having no record and
    // not from a lack of text.
    fake.script = {String("/s/a.js"), String("x = ']]>';")};
    // Only while the engine has a record; then the current script by its id.
    EXPECT_EQ(request({{"Command", "GetScript"}, {"Engine", "main"}, {"ScriptID", "/s/a.js"}}).first, 32);
    fake.replies["get-break"] = "<break/>";
    backend->start(engine);  // no debugger runs: debugging of the engine goes off
    EXPECT_EQ(engine->getDebugLevel(), 0);

    auto engines = xmlRequest("<get-engines engine=\"\"/>");
    EXPECT_EQ(engines.second, "<engines engine=\"\"><engine name=\"main\" state=\"active\"/></engines>");
    // This command is sent with headers but answered in XML: the ID header comes back as an
    // attribute, and the failure is told in the result attribute.
    auto front = request({{"Command", "ToFront"}, {"ID", "42"}});
    EXPECT_EQ(front.second, "<tofront id=\"42\" result=\"false\" engine=\"\"/>");
    // A well-formed element that is not known gives 32, as an unknown command does. Text that does
    // not parse gives 1 and a message from the parser.
    auto unknown = xmlRequest("<no-such-thing/>");
    EXPECT_EQ(unknown.first, 32);
    auto broken = xmlRequest("<unclosed");
    EXPECT_EQ(broken.first, 1);
    EXPECT_NE(broken.second.find("XML error"), std::string::npos);
}

TEST_F(BackendTest, ClassListingsComeFromTheRegisteredClasses)
{
    // The row with a null name ends the table. The hidden row is there to be left out of the
    // package listing below.
    static const VlCore::LivePropertyInfo kRows[]
        = {{"size", 1, VlCore::kLiveReadOnly, "Number"}, {"grow", 2, VlCore::kLiveMethod, "void grow(Number)"},
            {"secret", 3, VlCore::kLiveReadOnly | VlCore::kLiveHidden, nullptr}, {nullptr, 0, 0, nullptr}};
    VlCore::LivePropertyManager table(kRows);
    auto* widget = new VlCore::LiveObject("Widget");
    widget->setPropertyManager(&table);
    VlCore::LiveObject::addFactory(widget);
    // The registration keeps the object alive: the class is still listed after the test has given
    // up its own reference.
    widget->release();
    auto map = request({{"Command", "GetTOC"}});
    EXPECT_EQ(map.first, 0);
    EXPECT_NE(map.second.find("<class name=\"Widget\"/>"), std::string::npos) << map.second;
    auto package = xmlRequest("<get-package name=\"Widget\"/>");
    EXPECT_EQ(package.second,
        "<packages engine=\"\"><package name=\"Widget\"><property name=\"size\" kind=\"readonly\" "
        "type=\"Number\"/><property name=\"grow\" kind=\"method\" type=\"void grow(Number)\"/>"
        "</package></packages>");
    // The registered object refers to the table by address, and the table is local to this test,
    // so the class has to be removed before the function returns.
    VlCore::LiveObject::removeFactory(String("Widget"));
}

// Keeps a copy of each request that reaches its endpoint.
class RecordingHandler : public VlObjects::TressilTalk::MsgHandler {
public:
    // Messages of other kinds are ignored. The copy lets the test look at a request after this
    // call has returned.
    long handleMessage(int kind, Message& message, SoString*) override
    {
        if (kind == kRequest)
            received.push_back(std::make_unique<Message>(message));
        return 0;
    }
    std::vector<std::unique_ptr<Message>> received;
};

// A script file forwarded to another application's backend arrives there as a RunFile notice;
// without a text to send, a way to send it or somewhere to send it to, nothing goes.
TEST_F(BackendTest, ForwardFileSendsARunFileNoticeToTheTargetsBackend)
{
    auto* recorder = new RecordingHandler();
    VlObjects::TressilTalk peer("recorder#vdbg", recorder, false, nullptr);
    const std::string script = folder + "/forward.js";
    std::ofstream(script) << "var forwarded = 'read';";
    const VlCore::FileSpec file {String(script)};
    const String given("'given'");
    // Handles the peer's messages on this thread until the wanted number has arrived or ten
    // seconds have passed, sleeping a millisecond when there was nothing to handle. The final
    // comparison is for equality, so a surplus notice fails as well.
    auto arrived = [&](std::size_t count) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (recorder->received.size() < count && std::chrono::steady_clock::now() < until)
            if (!peer.processIncomingMessage(TressilTalkData::TR_INVALID_MESSAGE_NUMBER, true))
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return recorder->received.size() == count;
    };

    // The part before the comma names the application and the part after it the engine; nothing
    // after the comma means no engine. "#vdbg" is added to the application's name unless it is
    // there already, so all three cases reach the same peer. Without a text, the file is read.
    struct Case {
        const char* target;
        const String* text;
        const char* engine;  // the Engine header, empty when there is none
        const char* body;
    } const cases[] = {
        {"recorder,side car", &given, "side car", "'given'"},
        {"recorder#vdbg", nullptr, "", "var forwarded = 'read';"},
        {"recorder,", &given, "", "'given'"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(VlObjects::IDEBackend::forwardFile(SoString(c.target), file, c.text, mainEndpoint)) << c.target;
        ASSERT_TRUE(arrived(1)) << c.target;
        const Message& notice = *recorder->received.front();
        EXPECT_EQ(str(notice.mType), "Debug");
        EXPECT_EQ(str(notice.mTarget), "recorder#vdbg");
        EXPECT_EQ(str(notice.getUserHeaderValue("Command")), "RunFile");
        EXPECT_EQ(str(notice.getUserHeaderValue("ProtocolVersion")), "4.5.6");
        EXPECT_EQ(str(notice.getUserHeaderValue("File")), script);
        EXPECT_EQ(str(notice.getUserHeaderValue("Engine")), c.engine) << c.target;
        EXPECT_EQ(str(notice.mBody), c.body) << c.target;
        // Emptying the list makes the next arrived(1) wait for a new notice instead of counting
        // this one again.
        recorder->received.clear();
    }

    // The file is read here because no text is given, so a missing file means there is nothing to
    // send. The next call has a text but an empty target.
    EXPECT_FALSE(VlObjects::IDEBackend::forwardFile(
        SoString("recorder"), VlCore::FileSpec(String(folder + "/missing.js")), nullptr, mainEndpoint));
    EXPECT_FALSE(VlObjects::IDEBackend::forwardFile(SoString(""), file, &given, mainEndpoint));
    // The default endpoint is the main one: what it sends now comes first, as nothing went before.
    const String last("'last'");
    EXPECT_TRUE(VlObjects::IDEBackend::forwardFile(SoString("recorder"), file, &last, nullptr));
    ASSERT_TRUE(arrived(1));
    EXPECT_EQ(str(recorder->received.front()->mBody), "'last'");
    // Without a main endpoint there is none to send with.
    delete mainEndpoint;
    // The fixture's pointer must not be left pointing at the deleted endpoint.
    mainEndpoint = nullptr;
    EXPECT_FALSE(VlObjects::IDEBackend::forwardFile(SoString("recorder"), file, &given, nullptr));
}

TEST_F(BackendTest, OutputWithoutAReachableDebuggerIsDropped)
{
    backend->write(engine, String("hello"));
    // A further request is still answered, so the dropped output left the backend in working
    // order.
    EXPECT_EQ(request({{"Command", "Connect"}}).second, "main\n");
}

TEST_F(BackendTest, OneBackendPerProcessAndCleanUp)
{
    // While one backend is active, a second one stays inactive and takes over neither the
    // process-wide pointer nor the engine's debugger.
    VlObjects::IDEBackend second("other");
    EXPECT_FALSE(second.isActive());
    EXPECT_EQ(VlObjects::IDEBackend::get(), backend);
    EXPECT_EQ(engine->getDebugger(), backend);
    VlScript::Engine* other = VlScript::Engine::createEngine(0x10000);
    other->setName(String("other"));
    other->setDebugger(backend);
    // A run command gives the running engine a record; a function call has no script end to
    // remove it, so the record is still there when the engine goes, and must go with it.
    VlCore::Variant loop;
    // The evaluation yields the function without calling it, so the loop starts with callFunction
    // below and runs outside a script.
    ASSERT_EQ(other->evaluate(String("(function () { while (true) {} })"), &loop, VlScript::kEvalResult), 0);
    long stopCode = -1;
    // A call has no time limit: the check ends the loop at the bound.
    std::chrono::steady_clock::time_point deadline;
    // The deadline is captured by reference and set just before the call, so it has its value by
    // the time the hook reads it. A result of 0 ends the loop, 1 lets it go on.
    whileRunning = [&] {
        stopCode = request({{"Command", "Halt"}, {"Engine", "other"}}).first;
        return std::chrono::steady_clock::now() < deadline ? 1 : 0;
    };
    EXPECT_EQ(runWithinLoopBound([&](unsigned bound) {
        deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(bound);
        return other->callFunction(loop, VlCore::Array(), nullptr);
    }),
        VlCore::kErrStopped);
    EXPECT_EQ(stopCode, 0);
    // The hook refers to locals of this test and would send further Halts during later scripts, so
    // it is taken off once the loop has ended.
    whileRunning = nullptr;
    // The variant holds a function that belongs to the engine, so it is emptied before the engine
    // is released.
    loop = VlCore::Variant();
    other->release();
    // With the engine gone its name is unknown, so the code is 57. A record left behind would
    // still refer to the released engine.
    EXPECT_EQ(request({{"Command", "Eval"}, {"Engine", "other"}}, "1").first, 57);
    // Deleting the backend detaches it from the engine and clears the process-wide pointer. That
    // makes room for a new one, which is active again, and the fixture's pointer is set to it.
    delete backend;
    backend = nullptr;
    EXPECT_EQ(engine->getDebugger(), nullptr);
    EXPECT_EQ(VlObjects::IDEBackend::get(), nullptr);
    backend = new VlObjects::IDEBackend(nullptr);
    EXPECT_TRUE(backend->isActive());
}

}  // namespace

namespace {

TEST_F(BackendTest, TheHostsNoticesSuspendAndResumeMessageProcessing)
{
    // The fixture's backend has to go first: with one active backend per process, the new one
    // would otherwise be inactive and the checks would fail.
    delete backend;
    auto* second = new VlObjects::IDEBackend2(nullptr);
    backend = second;
    ASSERT_TRUE(second->isActive());
    ASSERT_NE(second->getInternalTressilTalk(), nullptr);
    // Two disables raise the counter to 2, and the first enable lowers it to 1, so processing is
    // still suspended and no endpoint is given out. The second enable brings it to 0. The third
    // has no disable to match it and must do no harm.
    second->notify(String("<poll disable=\"true\"/>"), nullptr);
    second->notify(String("<poll disable=\"true\"/>"), nullptr);
    second->notify(String("<poll disable=\"false\"/>"), nullptr);
    EXPECT_EQ(second->getInternalTressilTalk(), nullptr);  // the busy counter nests
    second->notify(String("<poll disable=\"false\"/>"), nullptr);
    second->notify(String("<poll disable=\"false\"/>"), nullptr);
    EXPECT_NE(second->getInternalTressilTalk(), nullptr);
    VlCore::Error error;
    // Text that does not parse is reported through the error argument, which the other calls leave
    // null.
    second->notify(String("<poll"), &error);
    EXPECT_EQ(error.getCode(), 1);
    second->notify(String("<status/>"), nullptr);  // no debugger runs: nothing to send
}

}  // namespace
