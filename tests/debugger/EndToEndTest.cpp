// The backend end to end: the real engine, messaging, and the test debugger (ttdebug) as the
// other side, started by the test or launched through the registry.
#include "DebuggerProcess.h"
#include "IDEBackend.h"
#include "LoopBound.h"
#include "IDEBackendWaits.h"
#include "TressilTalk.h"
#include "TressilTalkConnector.h"
#include "TressilTalkInitTerm.h"
#include "TressilTalkMessage.h"
#include "TressilTalkMsgHandler.h"
#include "TressilTalkSpecifier.h"
#include "VlCore.h"
#include "VlScript.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

using VlCore::String;
using VlObjects::SoString;

std::string str(const SoString& text)
{
    return std::string(text.text(), std::size_t(text.length()));
}

// A registry held in memory: the debugger's record when the test gives its path.
class DebuggerRegistry : public VlObjects::TressilTalkConnector {
public:
    DebuggerRegistry() : TressilTalkConnector(SoString("host-1.0")) {}
    ~DebuggerRegistry() override { clearCache(); }
    // The cache is dropped so that a list built with the previous path is not used again.
    void setPath(std::string path)
    {
        mPath = std::move(path);
        clearCache();
    }
    SoString getName() const override { return SoString("memory"); }
    bool initLists(VlObjects::TRConnectorAppInfoList& list, VlObjects::SoVector<SoString>&) override
    {
        // An empty path leaves the list without a debugger but still reports success: the registry
        // works, it just knows no program to launch.
        if (!mPath.empty()) {
            auto* record = new VlObjects::TRConnectorAppInfo();
            record->mSpecifier.assign("vorlangkit");
            record->mPath.assign(mPath.c_str());
            list.append(record);
        }
        return true;
    }
    // Registering and grouping report success and store nothing, so what the tests see depends on
    // the path alone.
    bool registerApplication(const VlObjects::TRConnectorAppInfo&) override { return true; }
    bool unregisterApplication(const VlObjects::TRConnectorAppInfo&) override { return true; }
    bool addToGroup(const VlObjects::TressilTalk::Specifier&, const SoString&, const SoString*) override
    {
        return true;
    }
    bool removeFromGroup(const VlObjects::TressilTalk::Specifier&, const SoString&, const SoString*) override
    {
        return true;
    }

private:
    std::string mPath;
};

class Quiet : public VlObjects::TressilTalk::MsgHandler {
public:
    long handleMessage(int, VlObjects::TressilTalk::Message&, SoString*) override { return 0; }
};

char const* const kScriptFile = "/t/e2e.js";

// With local = 41, inner returns 82 and r ends as 83, the value the script gives.
char const* const kScript = "function inner(v) {\n"      // 1
                            "  var doubled = v * 2;\n"   // 2
                            "  return doubled;\n"        // 3
                            "}\n"                        // 4
                            "function outer() {\n"       // 5
                            "  var local = 41;\n"        // 6
                            "  debugger;\n"              // 7
                            "  var r = inner(local);\n"  // 8
                            "  r = r + 1;\n"             // 9
                            "  return r;\n"              // 10
                            "}\n"                        // 11
                            "outer();\n";                // 12

// Messaging and the core stay up for the whole program: a process that shut its messaging
// down has no registry any more.
class HostEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        ASSERT_TRUE(VlCore::InitTerm::init());
        ASSERT_TRUE(VlObjects::TressilTalk::InitTerm::init(SoString("host-1.0"), true));
        mainEndpoint = new VlObjects::TressilTalk("host-1.0", new Quiet(), true, nullptr);
        registry = new DebuggerRegistry();
        // Set once, after messaging is up; later tests change only the path in it.
        VlObjects::TressilTalkConnector::set(registry);
    }
    void TearDown() override
    {
        VlObjects::TressilTalk::InitTerm::exit();
        VlCore::InitTerm::exit();
    }
    // Static because googletest owns the environment object, and the tests reach the registry
    // through the class.
    static DebuggerRegistry* registry;
    VlObjects::TressilTalk* mainEndpoint = nullptr;
};

DebuggerRegistry* HostEnvironment::registry = nullptr;
::testing::Environment* const kHost = ::testing::AddGlobalTestEnvironment(new HostEnvironment());

class EndToEndTest : public ::testing::Test {
protected:
    // Each test gets its own folder and engine, while messaging and the registry are shared with
    // the tests before it.
    void SetUp() override
    {
        const char* tmp = std::getenv("TMPDIR");
        std::string base = std::string(tmp ? tmp : "/tmp") + "/e2e.XXXXXX";
        ASSERT_NE(mkdtemp(base.data()), nullptr);
        folder = base;
        engine = VlScript::Engine::createEngine(0x10000);
        ASSERT_NE(engine, nullptr);
        engine->setName(String("main"));
        // The first value is the time in milliseconds to wait for a debugger to come up, 20
        // seconds here; the test with a debugger that never comes up shortens it.
        VlObjects::IDEBackendWaits::set(20000, 20, 5, 50);
    }
    void TearDown() override
    {
        // The backend goes before its engine. The waits and the two variables belong to the whole
        // process, so they are put back for the next test even if this one did not change them.
        delete backend;
        VlObjects::IDEBackendWaits::reset();
        unsetenv("TTDEBUG_PLAN");
        unsetenv("TTDEBUG_LOG");
        VlScript::InitTerm::exit();
    }
    // The registry (with the debugger's path, or none) and the backend as the host sets it up.
    void attach(const std::string& debuggerPath)
    {
        // The path has to be known before the first break, when the backend looks for a debugger.
        // Without the debug level the engine would not pause at all.
        HostEnvironment::registry->setPath(debuggerPath);
        backend = new VlObjects::IDEBackend(nullptr);
        engine->setDebugger(backend);
        engine->setDebugLevel(1);
    }
    // timeLimit: milliseconds, 0 for none.
    int run(char const* text, std::string* value = nullptr, unsigned timeLimit = 0)
    {
        VlCore::Variant result;
        // Each script runs under the same file name, which is the one the breakpoints in the plans
        // use.
        int code = engine->evaluate(String(text), &result, VlScript::kEvalResult, String(kScriptFile), 1, timeLimit);
        if (value)
            *value = result.toString().encode();
        return code;
    }

    std::string folder;
    VlScript::Engine* engine = nullptr;
    VlObjects::IDEBackend* backend = nullptr;
};

TEST_F(EndToEndTest, BreakFramesEvalSteppingBreakpointAndExit)
{
    attach("");
    EXPECT_EQ(str(backend->getDebuggerSpecifier()), "vorlangkit#dbg");
    // The plan is worked through in order: each expect waits for a notification, and each send is
    // a request answered with one REPLY line in the log.
    DebuggerProcess debugger(folder,
        {
            "xml <breakpoints engine=\"main\"><breakpoint file=\"/t/e2e.js\" line=\"9\"/></breakpoints>",
            "expect Break",
            "send Eval Engine=main | local + 1",
            "send StepOver Engine=main",
            "expect Break",
            "send StepInto Engine=main",
            "expect Break",
            "send Variables Engine=main | ({v: v, 'a,b': 'x'})",
            "send SwitchFrame Engine=main | 1",
            "expect Frame",
            "send Eval Engine=main | local",
            "send Continue Engine=main",
            "expect Break",
            "send Continue Engine=main",
            "expect Exit",
        });
    ASSERT_TRUE(debugger.start("host-1.0#vdbg"));
    // The breakpoint request arrives before the script runs.
    ASSERT_TRUE(debugger.waitFor("REPLY", [&] { backend->processMessages(); }));
    std::string value;
    EXPECT_EQ(run(kScript, &value), 0);
    EXPECT_EQ(value, "83");
    ASSERT_TRUE(debugger.waitFor("DONE", nullptr)) << debugger.log();
    EXPECT_TRUE(debugger.lines("FAIL").empty()) << debugger.log();
    const auto notes = debugger.lines("NOTE");
    // One connect request, four breaks, one frame change and the exit.
    ASSERT_EQ(notes.size(), 7u) << debugger.log();
    EXPECT_EQ(notes[0], "NOTE ConnectRequest Engine=main");
    EXPECT_EQ(
        notes[1], "NOTE Break Engine=main ScriptID=/t/e2e.js CurrentLine=6 Frames=2 Frame=0 TOP=outer at /t/e2e.js:7");
    EXPECT_EQ(
        notes[2], "NOTE Break Engine=main ScriptID=/t/e2e.js CurrentLine=7 Frames=2 Frame=0 TOP=outer at /t/e2e.js:8");
    // The step into lands on the first statement of inner, which adds a third frame to outer and
    // the top level.
    EXPECT_EQ(
        notes[3], "NOTE Break Engine=main ScriptID=/t/e2e.js CurrentLine=1 Frames=3 Frame=0 TOP=inner at /t/e2e.js:2");
    // The caller's frame selected: its line (8, counted from 0) in a stack of three.
    EXPECT_EQ(notes[4], "NOTE Frame Engine=main ScriptID=/t/e2e.js CurrentLine=7 Frames=3 Frame=1");
    EXPECT_EQ(
        notes[5], "NOTE Break Engine=main ScriptID=/t/e2e.js CurrentLine=8 Frames=2 Frame=0 TOP=outer at /t/e2e.js:9");
    EXPECT_EQ(notes[6], "NOTE Exit Engine=main");
    const auto replies = debugger.lines("REPLY");
    // One reply for each of the nine requests in the plan, the XML one first, so the index follows
    // the order of the send lines.
    ASSERT_EQ(replies.size(), 9u) << debugger.log();
    EXPECT_EQ(
        replies[0], "REPLY 0 <breakpoints engine=\"main\"><breakpoint file=\"/t/e2e.js\" line=\"9\"/></breakpoints>");
    // Evaluated in outer, where local is 41, so local + 1 is 42.
    EXPECT_EQ(replies[1], "REPLY 0 number,42");
    EXPECT_EQ(replies[2], "REPLY 0 ");
    // Each property takes one line of type, name and value. A comma inside a name is escaped with
    // a backslash, otherwise a,b would read as two fields.
    EXPECT_EQ(replies[4], "REPLY 0 number,v,41\\nstring,a\\,b,x\\n");
    // local exists in outer only, so getting 41 here shows that the evaluation follows the frame
    // chosen by SwitchFrame and not the innermost one.
    EXPECT_EQ(replies[6], "REPLY 0 number,41");
}

// The wire carries no NUL: a reply or notification that holds one writes it as the header form
// writes a line feed, and is sent like any other.
TEST_F(EndToEndTest, RepliesAndNotificationsHoldingANulCharacterAreSent)
{
    attach("");
    // The doubled backslash leaves the escape to the script engine, so the plan file itself holds
    // no NUL.
    DebuggerProcess debugger(folder, {"send Eval Engine=main | 'a\\u0000b'", "expect Print"});
    ASSERT_TRUE(debugger.start("host-1.0#vdbg"));
    ASSERT_TRUE(debugger.waitFor("REPLY", [&] { backend->processMessages(); })) << debugger.log();
    using namespace std::string_literals;
    // The string literal suffix keeps the full length of seven characters; a plain pointer would
    // end at the NUL.
    backend->write(engine, String(u"out\0put"s));
    ASSERT_TRUE(debugger.waitFor("DONE", nullptr)) << debugger.log();
    EXPECT_TRUE(debugger.lines("FAIL").empty()) << debugger.log();
    EXPECT_EQ(debugger.lines("REPLY"), std::vector<std::string> {"REPLY 0 string,a\\0b"});
}

// A breakpoint line is a whole number from 1 to the engine's largest line; a request with any
// other is refused whole with the core's error, and the breakpoints set before stay.
TEST_F(EndToEndTest, BreakpointLinesOutOfRangeAreRefused)
{
    attach("");
    auto breakpoints = [](const std::string& line) {
        return "xml <breakpoints engine=\"main\"><breakpoint file=\"/t/e2e.js\" line=\"3\"/>"
               "<breakpoint file=\"/t/e2e.js\" line=\""
            + line + "\"/></breakpoints>";
    };
    const std::string kept = "<breakpoints engine=\"main\"><breakpoint file=\"/t/e2e.js\" line=\"3\"/>"
                             "<breakpoint file=\"/t/e2e.js\" line=\"2147483647\"/></breakpoints>";
    // The first two are too large, the second by just one; then come values below 1, empty text, a
    // trailing letter and a leading blank.
    const char* const refused[] = {"99999999999", "2147483648", "-3", "0", "", "7x", " 5"};
    std::vector<std::string> plan {breakpoints("2147483647")};
    for (const char* line : refused)
        plan.push_back(breakpoints(line));
    // Asks for the set at the end, after all the refusals, to see that the first one is still in
    // force.
    plan.push_back("xml <get-breakpoints engine=\"main\"/>");
    DebuggerProcess debugger(folder, plan);
    ASSERT_TRUE(debugger.start("host-1.0#vdbg"));
    ASSERT_TRUE(debugger.waitFor("DONE", [&] { backend->processMessages(); })) << debugger.log();
    EXPECT_TRUE(debugger.lines("FAIL").empty()) << debugger.log();
    const auto replies = debugger.lines("REPLY");
    // One reply for each refused line, plus the accepted request before them and the query after
    // them.
    ASSERT_EQ(replies.size(), std::size(refused) + 2) << debugger.log();
    EXPECT_EQ(replies.front(), "REPLY 0 " + kept);
    // The reply to the accepted request sits at index 0, so refusal i is at i + 1. Only the start
    // is compared, since the rest is the wording of the message.
    for (std::size_t i = 0; i < std::size(refused); ++i)
        EXPECT_EQ(replies[i + 1].rfind("REPLY 19 Error 19: ", 0), 0u) << refused[i] << ": " << replies[i + 1];
    EXPECT_EQ(replies.back(), "REPLY 0 " + kept);
}

TEST_F(EndToEndTest, AnUncaughtErrorIsReported)
{
    attach("");
    DebuggerProcess debugger(folder, {"expect Error", "send Continue Engine=main", "expect Exit"});
    ASSERT_TRUE(debugger.start("host-1.0#vdbg"));
    // The debugger is told to continue, yet the run still fails: continuing after an uncaught
    // error lets it end the script.
    EXPECT_NE(run("function f() {\n  throw new TypeError('boom');\n}\nf();\n"), 0);
    ASSERT_TRUE(debugger.waitFor("DONE", nullptr)) << debugger.log();
    const auto notes = debugger.lines("NOTE");
    ASSERT_EQ(notes.size(), 3u) << debugger.log();
    EXPECT_EQ(notes[1],
        "NOTE Error Engine=main ScriptID=/t/e2e.js CurrentLine=1 Frames=2 Frame=0 ErrorCode=1 "
        "ErrorMessage=TypeError: boom TOP=f at /t/e2e.js:2");
    EXPECT_EQ(notes[2], "NOTE Exit Engine=main");
}

// Stop pauses the running loop at its next step; Halt then ends it.
TEST_F(EndToEndTest, StopPausesARunningLoopAndHaltEndsIt)
{
    attach("");
    // The first break makes sure the debugger is connected before the loop begins; the pause after
    // Continue gives the loop time to be running when Stop arrives.
    DebuggerProcess debugger(folder,
        {"expect Break", "send Continue Engine=main", "pause 100", "send Stop Engine=main", "expect Break",
            "send Halt Engine=main", "expect Exit"});
    ASSERT_TRUE(debugger.start("host-1.0#vdbg"));
    // If Stop or Halt had no effect the loop would run for good, so the bound is passed on as the
    // time limit.
    EXPECT_EQ(debugger_test::runWithinLoopBound([&](unsigned bound) {
        return run("var n = 0;\ndebugger;\nwhile (true) { n++; }\n", nullptr, bound);
    }),
        VlCore::kErrStopped);
    ASSERT_TRUE(debugger.waitFor("DONE", nullptr)) << debugger.log();
    EXPECT_TRUE(debugger.lines("FAIL").empty()) << debugger.log();
    const auto notes = debugger.lines("NOTE Break");
    ASSERT_EQ(notes.size(), 2u) << debugger.log();
    EXPECT_NE(notes[1].find("CurrentLine=2"), std::string::npos) << notes[1];
    std::string count;
    // The loop had counted before it was stopped, and the engine can still run scripts after the
    // halt.
    run("n > 0", &count);
    EXPECT_EQ(count, "true");
}

// "Shutdown" keeps the end of that one script quiet; the next script's end is told again.
TEST_F(EndToEndTest, ShutdownSuppressesOneExit)
{
    attach("");
    DebuggerProcess debugger(folder,
        {"expect Break", "send Continue Engine=main Shutdown=1", "expect Break", "send Continue Engine=main",
            "expect Exit"});
    ASSERT_TRUE(debugger.start("host-1.0#vdbg"));
    EXPECT_EQ(run("debugger;\n1;"), 0);
    EXPECT_EQ(run("debugger;\n2;"), 0);
    ASSERT_TRUE(debugger.waitFor("DONE", nullptr)) << debugger.log();
    std::vector<std::string> commands;
    // Cuts out the word after "NOTE ", which is 5 characters long: in "NOTE Break Engine=main" the
    // next blank is at 10, so 5 characters are taken.
    for (const auto& note : debugger.lines("NOTE"))
        commands.push_back(note.substr(5, note.find(' ', 5) - 5));
    // No Exit stands between the two breaks. The second script begins with a new ConnectRequest,
    // so Shutdown also ended the connection.
    EXPECT_EQ(commands, (std::vector<std::string> {"ConnectRequest", "Break", "ConnectRequest", "Break", "Exit"}));
}

TEST_F(EndToEndTest, NotificationsInXMLForm)
{
    attach("");
    // Connecting with an XML request is what makes the later notifications come as XML.
    DebuggerProcess debugger(
        folder, {"xml <connect engine=\"main\"/>", "expect break", "xml <continue engine=\"main\"/>", "expect exit"});
    ASSERT_TRUE(debugger.start("host-1.0#vdbg"));
    // The connect request has to be handled before the script runs, or the first notification
    // would still go out in the other form.
    ASSERT_TRUE(debugger.waitFor("REPLY", [&] { backend->processMessages(); }));
    EXPECT_EQ(run("debugger;\n1;"), 0);
    ASSERT_TRUE(debugger.waitFor("DONE", nullptr)) << debugger.log();
    EXPECT_TRUE(debugger.lines("FAIL").empty()) << debugger.log();
    const auto notes = debugger.lines("NOTE");
    ASSERT_EQ(notes.size(), 3u) << debugger.log();
    EXPECT_EQ(
        notes[0].rfind("NOTE connect-request XML=<connect-request engine=\"main\" reason=\"break\"><engines>", 0), 0u)
        << notes[0];
    // Here the line counts from 1, unlike CurrentLine in the header form. Only the beginning is
    // compared, as the frame carries more after it.
    EXPECT_EQ(notes[1].rfind(
                  "NOTE break XML=<break reason=\"debugger\" engine=\"main\"><frame file=\"/t/e2e.js\" line=\"1\"", 0),
        0u)
        << notes[1];
    EXPECT_EQ(notes[2], "NOTE exit XML=<exit engine=\"main\"/>");
}

TEST_F(EndToEndTest, ADebuggerThatGoesAwayDuringABreakHaltsTheScript)
{
    // The same waits as in the setup, except that the last value is 3 instead of 50.
    VlObjects::IDEBackendWaits::set(20000, 20, 5, 3);
    attach("");
    // The plan ends with the break, so the debugger leaves without sending any command to go on.
    DebuggerProcess debugger(folder, {"expect Break"});
    ASSERT_TRUE(debugger.start("host-1.0#vdbg"));
    std::string value;
    // With nobody left to resume it, the script is ended at the pause, so done is never set to
    // true.
    EXPECT_EQ(run("var done = false;\ndebugger;\ndone = true;\n"), VlCore::kErrStopped);
    run("done", &value);
    EXPECT_EQ(value, "false");
    EXPECT_TRUE(debugger.waitFor("DONE", nullptr));
}

TEST_F(EndToEndTest, WithoutADebuggerTheScriptGoesOn)
{
    attach("");
    std::string value;
    EXPECT_EQ(run("var a = 1;\ndebugger;\na + 1;", &value), 0);
    EXPECT_EQ(value, "2");
    // With no debugger running and none to launch, the break is dropped and debugging is switched
    // off, so later debugger statements do not search again.
    EXPECT_EQ(engine->getDebugLevel(), 0);
}

TEST_F(EndToEndTest, ADebuggerThatNeverComesUpIsGivenUpAfterTheWait)
{
    VlObjects::IDEBackendWaits::set(300, 20, 5, 50);
    // This program starts and ends at once without ever opening an endpoint, so the launch works
    // but the debugger never appears.
    attach("/bin/true");
    const auto started = std::chrono::steady_clock::now();
    std::string value;
    EXPECT_EQ(run("debugger;\n'on';", &value), 0);
    EXPECT_EQ(value, "on");
    EXPECT_EQ(engine->getDebugLevel(), 0);
    // Launched, then waited for through the (shortened) wait, and no longer.
    const auto waited = std::chrono::steady_clock::now() - started;
    // The lower bound is the wait set above; the upper one leaves ample room for a slow machine
    // while staying far below the usual 20 seconds.
    EXPECT_GE(waited, std::chrono::milliseconds(300));
    EXPECT_LT(waited, std::chrono::seconds(5));
}

TEST_F(EndToEndTest, ABreakLaunchesTheDebuggerThroughTheRegistry)
{
    attach(TTDEBUG);
    const std::string plan = folder + "/launch-plan.txt";
    const std::string log = folder + "/launch.log";
    DebuggerProcess::writePlan(plan, {"expect Break", "send Continue Engine=main", "expect Exit"});
    // The backend builds the command line of a launched debugger, so the test can pass the plan
    // and log paths only through the environment, which the child inherits.
    setenv("TTDEBUG_PLAN", plan.c_str(), 1);
    setenv("TTDEBUG_LOG", log.c_str(), 1);
    std::string value;
    EXPECT_EQ(run("debugger;\n'went on';", &value), 0);
    EXPECT_EQ(value, "went on");
    // The level stays at 1 because the debugger was reached, unlike in the two tests where it
    // drops to 0.
    EXPECT_EQ(engine->getDebugLevel(), 1);
    // The test did not start this process itself, so it polls the log by path with the static
    // form.
    ASSERT_TRUE(DebuggerProcess::waitFor(log, "DONE", nullptr)) << DebuggerProcess(folder, {}).log();
    std::ifstream in(log);
    std::stringstream text;
    text << in.rdbuf();
    // The launch line in the log shows the exact arguments the backend passes to a debugger it
    // starts.
    EXPECT_NE(text.str().find("LAUNCH -specifier vorlangkit -nostartupscreen -RemoteLaunch\n"), std::string::npos)
        << text.str();
    EXPECT_NE(text.str().find("NOTE Break"), std::string::npos);
    EXPECT_NE(text.str().find("NOTE Exit"), std::string::npos);
    EXPECT_EQ(text.str().find("FAIL"), std::string::npos) << text.str();
}

}  // namespace
