// The engine's debug interface: pauses, frames, eval in a frame, stepping, breakpoints,
// uncaught errors, halting, profiling and the context check.
#include "LoopBound.h"
#include "ScriptedDebugger.h"
#include "VlCore/LiveObject.h"
#include "VlCore/LivePropertyManager.h"
#include "VlCore/Services.h"
#include "VlScript/ParserAPI.h"

#include <gtest/gtest.h>

namespace {

using VlCore::String;
using VlScript::DebugAPI;

// Runs scripts on a real engine whose debugger is a scripted one. Tests queue actions, one for
// each expected pause, and compare the states recorded at those pauses after the script has ended.
class DebugInterfaceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(VlCore::InitTerm::init());
        engine = VlScript::Engine::createEngine(0x10000);
        ASSERT_NE(engine, nullptr);
        engine->setName(String("main"));
        engine->setDebugger(&debugger);
        engine->setDebugLevel(1);
    }
    // The check is cleared first: tests install it with pointers to their own local variables,
    // which are gone by now.
    void TearDown() override
    {
        VlCore::Context::get()->setCheck(nullptr, nullptr);
        VlScript::InitTerm::exit();
        VlCore::InitTerm::exit();
    }
    // timeLimit: milliseconds, 0 for none.
    int run(char const* text, std::string* value = nullptr, unsigned timeLimit = 0)
    {
        VlCore::Variant result;
        int code = engine->evaluate(String(text), &result, VlScript::kEvalResult, String("/t/script.js"), 1, timeLimit);
        if (value)
            *value = result.toString().encode();
        return code;
    }
    // Uses at(), so a pause that never happened fails the test with an exception instead of
    // reading past the end.
    std::string line(std::size_t at) { return attributeOf(debugger.states.at(at), "frame", "line"); }

    ScriptedDebugger debugger;
    VlScript::Engine* engine = nullptr;
};

// The value follows from x = 1: add(1, 2) is 3, and z is 3 * 2 = 6. The line numbers at the right
// are the ones the tests expect.
char const* const kSteps = "function add(a, b) {\n"  // 1
                           "  var sum = a + b;\n"    // 2
                           "  return sum;\n"         // 3
                           "}\n"                     // 4
                           "var x = 1;\n"            // 5
                           "debugger;\n"             // 6
                           "var y = add(x, 2);\n"    // 7
                           "var z = y * 2;\n"        // 8
                           "z;\n";                   // 9

TEST_F(DebugInterfaceTest, DebuggerStatementPausesWithFramesAndEvalInTheFrame)
{
    std::string seen;
    // Actions run while the script is held at a pause, so evalIn sees the live frame, and the last
    // command given decides how the script goes on.
    debugger.actions.push_back([&](VlScript::Engine*, DebugAPI* api) {
        EXPECT_TRUE(api->isPaused());
        EXPECT_EQ(api->getSourceLine(), 6);
        EXPECT_EQ(api->getSourceFile().encode(), "/t/script.js");
        EXPECT_EQ(api->getStackDepth(), 1);
        seen = evalIn(api, "x + 10");
        api->command(DebugAPI::kStepOver, false);
    });
    debugger.actions.push_back([](VlScript::Engine*, DebugAPI* api) { api->command(DebugAPI::kStepInto, false); });
    debugger.actions.push_back([&](VlScript::Engine*, DebugAPI* api) {
        // Inside add: two frames; the caller's locals are one level up.
        EXPECT_EQ(api->getStackDepth(), 2);
        EXPECT_EQ(evalIn(api, "a + b"), "3");
        api->setContextLevel(1);
        EXPECT_EQ(evalIn(api, "x"), "1");
        EXPECT_EQ(api->getSourceLine(), 7);
        api->command(DebugAPI::kStepOver, false);
    });
    debugger.actions.push_back([](VlScript::Engine*, DebugAPI* api) {
        EXPECT_EQ(evalIn(api, "sum"), "3");
        api->command(DebugAPI::kStepOut, false);
    });
    std::string value;
    EXPECT_EQ(run(kSteps, &value), 0);
    EXPECT_EQ(value, "6");
    EXPECT_EQ(seen, "11");
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < debugger.states.size(); ++i)
        lines.push_back(line(i) + ":" + attributeOf(debugger.states[i], "frame", "function"));
    // debugger statement, step over, step into add, step over, step out to the caller's next statement.
    EXPECT_EQ(lines, (std::vector<std::string> {"6:", "7:", "2:add", "3:add", "8:"}));
    EXPECT_EQ(debugger.states.at(0).getAttribute(String("reason")).encode(), "debugger");
    // The third pause is the one inside add, so its stack holds add and the top level.
    EXPECT_EQ(debugger.states.at(2).findAll(String("stack/frameinfo")).size(), 2u);
    EXPECT_NE(debugger.states[0].find(String("frame/source"))->getText().encode().find("debugger;"), std::string::npos);
    EXPECT_EQ(debugger.ends, 1);
    EXPECT_FALSE(static_cast<DebugAPI*>(engine->getInterface(VlScript::kDebugAPI))->isPaused());
}

TEST_F(DebugInterfaceTest, BreakpointsHitInScriptsCompiledLaterAndEachLoopRound)
{
    auto* api = static_cast<DebugAPI*>(engine->getInterface(VlScript::kDebugAPI));
    VlCore::Error error;
    // The breakpoint is set before any script is compiled. It is kept by file and line and takes
    // effect when a script of that name is run later.
    auto request = VlCore::XML::parse(
        String("<breakpoints><breakpoint file=\"/t/script.js\" line=\"3\"/></breakpoints>"), error);
    ASSERT_TRUE(request);
    auto reply = api->executeXML(*request, error);
    ASSERT_TRUE(reply);
    // The reply lists the breakpoints now set, in the same form as the request.
    EXPECT_EQ(
        reply->toXMLString().encode(), "<breakpoints><breakpoint file=\"/t/script.js\" line=\"3\"/></breakpoints>");
    std::vector<std::string> values;
    // One action for each round of the loop; the breakpoint line runs with i as 0, 1 and 2, before
    // i is added, and t ends as 0 + 1 + 2 = 3.
    for (int i = 0; i < 3; ++i)
        debugger.actions.push_back([&](VlScript::Engine*, DebugAPI* a) {
            values.push_back(evalIn(a, "i"));
            a->command(DebugAPI::kContinue, false);
        });
    std::string value;
    EXPECT_EQ(run("var t = 0;\nfor (var i = 0; i < 3; i++) {\n  t += i;\n}\nt;\n", &value), 0);
    EXPECT_EQ(value, "3");
    EXPECT_EQ(values, (std::vector<std::string> {"0", "1", "2"}));
    EXPECT_EQ(debugger.states.at(0).getAttribute(String("reason")).encode(), "breakpoint");
}

TEST_F(DebugInterfaceTest, AnUncaughtErrorBreaksOnceAndACaughtOneDoesNot)
{
    // An error that a catch handles must not pause, even though it is thrown in the same way.
    EXPECT_EQ(run("try { throw new Error('caught'); } catch (e) {}\n1;"), 0);
    EXPECT_EQ(debugger.breaks, 0);
    // The error passes through f, g and the top level, yet only one break is reported, not one for
    // each frame it leaves.
    EXPECT_NE(
        run("function f() { var e = new Error('boom'); e.number = 44; throw e; }\nfunction g() { f(); }\ng();"), 0);
    ASSERT_EQ(debugger.breaks, 1);
    auto const& state = debugger.states[0];
    EXPECT_EQ(state.getAttribute(String("reason")).encode(), "error");
    // The number property set on the error object becomes the id in the state and, after the run,
    // the code of the engine's last error.
    EXPECT_EQ(attributeOf(state, "error", "id"), "44");
    EXPECT_EQ(state.find(String("error/message"))->getText().encode(), "Error: boom");
    EXPECT_EQ(state.findAll(String("stack/frameinfo")).size(), 3u);
    EXPECT_EQ(attributeOf(state, "frame", "line"), "1");
    EXPECT_EQ(engine->getLastError().getCode(), 44);
}

TEST_F(DebugInterfaceTest, HaltWhilePausedEndsTheScript)
{
    debugger.actions.push_back([](VlScript::Engine*, DebugAPI* api) { api->command(DebugAPI::kHalt, false); });
    std::string value;
    // The script ends at the debugger statement with the stopped code, so a = 2 never runs.
    EXPECT_EQ(run("var a = 1;\ndebugger;\na = 2;\na;", &value), VlCore::kErrStopped);
    // The engine stays usable after a halt, and the global keeps the value it had at the pause, 1.
    EXPECT_EQ(run("a;", &value), 0);
    EXPECT_EQ(value, "1");
}

// The context check drives a running loop: the first call stops it at its next step, the
// pause halts it.
TEST_F(DebugInterfaceTest, StopWhileRunningPausesAndHaltWhileRunningEnds)
{
    struct Driver {
        VlScript::Engine* engine;
        int code;
        int calls = 0;
    };
    // The check holds a plain pointer to this driver, so it must stay alive for as long as a loop
    // may run.
    Driver stop {engine, DebugAPI::kStop};
    VlCore::Context::get()->setCheck(
        [](void* data, void*) {
            auto* d = static_cast<Driver*>(data);
            // Only the first call sends the command; later calls just return 1, so one stop leads
            // to one pause.
            if (d->calls++ == 0)
                static_cast<DebugAPI*>(d->engine->getInterface(VlScript::kDebugAPI))->command(d->code, false);
            return 1;
        },
        &stop);
    std::string count;
    debugger.actions.push_back([&](VlScript::Engine*, DebugAPI* api) {
        // A count above 0 shows that the loop had really begun before it was stopped.
        count = evalIn(api, "n > 0 ? 'counting' : 'none'");
        api->command(DebugAPI::kHalt, false);
    });
    // The bound goes in as the time limit, so a loop that ignores the command ends anyway and
    // fails the comparison instead of hanging the test.
    auto loop = [&](char const* text) {
        return debugger_test::runWithinLoopBound([&](unsigned bound) { return run(text, nullptr, bound); });
    };
    EXPECT_EQ(loop("var n = 0;\nwhile (true) {\n  n++;\n}\n"), VlCore::kErrStopped);
    EXPECT_EQ(debugger.breaks, 1);
    EXPECT_EQ(count, "counting");
    // A stop asked for from outside is reported like a finished step, not with a reason of its
    // own.
    EXPECT_EQ(debugger.states.at(0).getAttribute(String("reason")).encode(), "step");

    Driver halt {engine, DebugAPI::kHalt};
    // Installs the same check function again with the other driver as its data. The calls counter
    // shows that the first one was used.
    VlCore::Context::get()->setCheck(stop.calls ? VlCore::Context::get()->getCheck() : nullptr, &halt);
    EXPECT_EQ(loop("while (true) {}\n"), VlCore::kErrStopped);
    // Still the one break from before: halting a running loop ends it without a pause.
    EXPECT_EQ(debugger.breaks, 1);
}

// A debugger statement is passed over at level 0, and the script's result is unaffected.
TEST_F(DebugInterfaceTest, WithDebugLevelZeroNothingPauses)
{
    engine->setDebugLevel(0);
    std::string value;
    EXPECT_EQ(run("debugger;\n5;", &value), 0);
    EXPECT_EQ(value, "5");
    EXPECT_EQ(debugger.breaks, 0);
}

// A debugger view must not change the program it looks at, so a getter is listed as one, without a
// value, and never called.
TEST_F(DebugInterfaceTest, PropertiesAreListedWithoutRunningGetters)
{
    std::unique_ptr<VlCore::XML> listing;
    debugger.actions.push_back([&](VlScript::Engine*, DebugAPI* api) {
        VlCore::Error error;
        VlCore::XML request(String("get-properties"));
        request.setAttribute(String("object"), String("o"));
        // The excluded name is left out of the listing, which is why skip has no row below.
        request.setAttribute(String("exclude"), String("skip"));
        listing = api->executeXML(request, error);
        api->command(DebugAPI::kContinue, false);
    });
    EXPECT_EQ(run("var hits = 0;\nvar o = {n: 1, s: 'a<b', skip: 0, get g() { hits++; return 1; }};\n"
                  "Object.defineProperty(o, 'fixed', {value: null, writable: false});\ndebugger;\nhits;"),
        0);
    ASSERT_TRUE(listing);
    std::vector<std::string> rows;
    for (auto const* p : listing->elements())
        rows.push_back(p->getAttribute(String("type")).encode() + "," + p->getAttribute(String("name")).encode() + ","
            + p->getText().encode() + "," + p->getAttribute(String("readonly")).encode());
    // g is read-only because it has no setter, and fixed because it is not writable;
    // defineProperty also makes fixed non-enumerable, yet it is listed. The text a<b comes back
    // unescaped from the XML.
    EXPECT_EQ(rows,
        (std::vector<std::string> {
            "number,n,1,false", "string,s,a<b,false", "getter,g,,true", "null,fixed,null,true"}));
    EXPECT_EQ(run("hits;", nullptr), 0);
    std::string hits;
    run("hits;", &hits);
    // hits would be 1 had the listing run the getter.
    EXPECT_EQ(hits, "0");
}

// A live object whose rows come from a static table, published as the global `gauge`; it
// counts the reads of its one property row.
enum : std::int32_t { kLevel = 1, kReset = 2, kGauge = 3 };
// The row with the null name marks the end of the table.
VlCore::LivePropertyInfo const kGaugeRows[] = {
    {"level", kLevel, VlCore::kLiveReadOnly, "number"},
    {"reset", kReset, VlCore::kLiveMethod, "undefined"},
    {nullptr, 0, 0, nullptr},
};
VlCore::LivePropertyInfo const kGaugeGlobalRows[] = {
    {"gauge", kGauge, VlCore::kLiveReadOnly, "Gauge"},
    {nullptr, 0, 0, nullptr},
};

class Gauge : public VlCore::LiveObject {
public:
    // The manager is a member, so the pointer handed to the base stays valid for the life of the
    // object.
    Gauge() : VlCore::LiveObject("Gauge"), mRows(kGaugeRows) { setPropertyManager(&mRows); }
    int get(std::int32_t id, VlCore::Variant& result, VlCore::Error* error) override
    {
        // Counts before anything else, so every read of a property through this object leaves a
        // trace.
        ++reads;
        result.setDouble(1);
        return setError(0, id, error);
    }
    int reads = 0;

private:
    VlCore::LivePropertyManager mRows;
};

// Adds the name gauge to the global object. The id needs no check because the table has a single
// row. The gauge is held by plain pointer, so the test has to keep it alive.
class GaugeGlobal : public VlCore::LiveComponent {
public:
    explicit GaugeGlobal(Gauge* gauge) : mRows(kGaugeGlobalRows), mGauge(gauge) { setPropertyManager(&mRows); }
    int get(VlCore::LiveObject const&, std::int32_t id, VlCore::Variant& result, VlCore::Error* error) override
    {
        result.setLiveObject(mGauge);
        return setError(0, id, error);
    }

private:
    VlCore::LivePropertyManager mRows;
    Gauge* mGauge;
};

TEST_F(DebugInterfaceTest, RowsOfLiveObjectsAreListedWithoutReadingThem)
{
    auto* gauge = new Gauge;
    auto* global = new GaugeGlobal(gauge);
    engine->getLiveAPI()->getGlobal()->addComponent(global);
    // The test gives up its own reference right after adding the component; the global object
    // still serves gauge from it during the script.
    global->release();
    std::unique_ptr<VlCore::XML> listing;
    debugger.actions.push_back([&](VlScript::Engine*, DebugAPI* api) {
        VlCore::Error error;
        VlCore::XML request(String("get-properties"));
        request.setAttribute(String("object"), String("gauge"));
        listing = api->executeXML(request, error);
        api->command(DebugAPI::kContinue, false);
    });
    EXPECT_EQ(run("debugger;\n"), 0);
    ASSERT_TRUE(listing);
    std::vector<std::string> rows;
    for (auto const* p : listing->elements())
        rows.push_back(p->getAttribute(String("type")).encode() + "," + p->getAttribute(String("name")).encode());
    // The table calls level a number, but finding that out for real would mean reading it, so it
    // is listed as a getter. The method needs no read to be known as a function.
    EXPECT_EQ(rows, (std::vector<std::string> {"getter,level", "function,reset"}));
    EXPECT_EQ(gauge->reads, 0);
    // The test's own reference is held until here because reads is looked at after the script has
    // ended.
    gauge->release();
}

TEST_F(DebugInterfaceTest, ProfilingTimesEachFunction)
{
    engine->setProfilingLevel(1);
    auto* api = static_cast<DebugAPI*>(engine->getInterface(VlScript::kDebugAPI));
    // Starts from empty records, so the counts below come from this one script.
    api->resetProfilerData();
    EXPECT_EQ(
        run("function twice(v) {\n  return v * 2;\n}\nvar s = 0;\nfor (var i = 0; i < 4; i++) s += twice(i);\ns;"), 0);
    auto records = api->getProfilerData();
    bool found = false;
    for (auto const& r : records)
        if (r.function.encode() == "twice") {
            found = true;
            // The loop calls twice for i = 0, 1, 2 and 3. The line is that of the function's
            // declaration, not of a call.
            EXPECT_EQ(r.calls, 4u);
            EXPECT_EQ(r.line, 1u);
            EXPECT_EQ(r.script.encode(), "/t/script.js");
        }
    EXPECT_TRUE(found);
    api->resetProfilerData();
    EXPECT_TRUE(api->getProfilerData().empty());
}

TEST_F(DebugInterfaceTest, TheParserInterfaceKeepsTheIncludePath)
{
    auto* parser = static_cast<VlScript::ParserAPI*>(engine->getInterface(VlScript::kParserAPI));
    ASSERT_NE(parser, nullptr);
    parser->setIncludePath(String("/a;/b"));
    // The list is given back as the same single string, separators included.
    EXPECT_EQ(parser->getIncludePath().encode(), "/a;/b");
}

}  // namespace
