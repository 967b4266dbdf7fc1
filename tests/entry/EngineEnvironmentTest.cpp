/*
 * Exercises the engine wrapper and its environment directly, below the entry API, on the engine
 * "main" that EntryTest creates. Objects go in by name through the wrapper, and Eval then reads
 * them as globals on the raw engine, so a check usually crosses both layers. The environment is
 * shared and reached through ScriptEnv::Get(); the fixture's tear-down terminates it, which keeps
 * registrations from reaching the next test. A test that releases the engine must reset the
 * fixture's `engine` as well, since Eval goes through that pointer.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DOM/project/AppObject.h"
#include "EntryFixture.h"
#include "ScriptEngine.h"
#include "ScriptEnv.h"
#include "ScriptItem.h"
#include "ScriptObject.h"
#include "kelcore/utility/StringConversion.h"
#include "yrl/ApplicationMessages.h"

namespace entrytest {
namespace {

using kelcore::UTF16String;
using kelcore::utility::UTF8to16;
using KVR::Engine::ScriptEngine;
using KVR::Engine::ScriptEnv;
using KVR::Engine::ScriptItem;
using KVR::Engine::ScriptObject;

using ObjectPtr = boost::intrusive_ptr<ScriptObject>;

// An object whose property "v" reads its value, and whose method "stop" stops the engine the
// object model runs in.
ObjectPtr Marked(double value)
{
    ObjectPtr object(new ScriptObject);
    ScriptItem::Ptr property(new ScriptItem);
    property->SetAsReadOnlyProperty();
    property->SetName(u"v");
    // The value is captured by copy, because the function runs long after Marked has returned.
    property->SetFunction([value](VlCore::Array const*, VlCore::Variant* result) { result->setDouble(value); });
    object->RegisterItem(property);
    ScriptItem::Ptr stop(new ScriptItem);
    stop->SetAsMethod();
    stop->SetName(u"stop");
    // The engine is looked up when a script calls the method, so building the object needs no
    // engine and touches no environment.
    stop->SetFunction([](VlCore::Array const*, VlCore::Variant*) { ScriptEnv::Get().GetScriptEngine()->StopEngine(); });
    object->RegisterItem(stop);
    return object;
}

class EngineEnvironmentTest : public EntryTest {
protected:
    boost::intrusive_ptr<ScriptEngine> Wrapper() { return ScriptEnv::Get().GetScriptEngine(); }
};

TEST_F(EngineEnvironmentTest, TheEnvironmentUsesTheEngineMainAndItsGlobalsAreThatEnginesGlobals)
{
    // Asserted first because Eval uses `engine` directly: with two different engines, the object
    // registered below would never show up in the scripts.
    ASSERT_EQ(Wrapper()->GetImplEngine(), engine);
    EXPECT_EQ(Eval("typeof shared"), "undefined");
    Wrapper()->RegisterScriptObject(u"shared", Marked(5));
    EXPECT_EQ(Eval("shared.v"), "5");
}

TEST_F(EngineEnvironmentTest, AGlobalYieldsTheObjectRegisteredUnderItsNameAtTheTimeOfTheRead)
{
    Wrapper()->RegisterScriptObject(u"x", Marked(1));
    // `held` keeps a script reference to the first object, so that after the replacement a stale
    // reference can be told apart from a fresh lookup of `x`.
    EXPECT_EQ(Eval("var held = x; x.v"), "1");
    Wrapper()->RegisterScriptObject(u"x", Marked(2));
    EXPECT_EQ(Eval("x.v"), "2");
    EXPECT_EQ(Eval("held.v"), "ERROR 40");  // the object replaced under the name is invalidated
    Wrapper()->UnregisterScriptObject(u"x");
    EXPECT_EQ(Eval("typeof x"), "undefined");
}

TEST_F(EngineEnvironmentTest, DottedNamesFindGlobalsAndTheirChildren)
{
    ObjectPtr const top = Marked(1);
    ObjectPtr const child = Marked(2);
    top->RegisterChildObject(u"child", child);
    Wrapper()->RegisterScriptObject(u"top", top);
    struct Case {
        UTF16String name;
        ScriptObject* expected;
    };
    // A name is followed from a registered global down through child objects. "top.child.v" gives
    // null because `v` is an item of the object and not a child; "child" gives null because it is
    // known only below "top"; the empty part in "top..child" is not skipped.
    std::vector<Case> const cases = {
        {u"top", top.get()},
        {u"top.child", child.get()},
        {u"top.nothing", nullptr},
        {u"nothing", nullptr},
        {u"top.child.v", nullptr},
        {u"top..child", nullptr},
        {u"", nullptr},
        {u"child", nullptr},
    };
    for (Case const& c : cases)
        EXPECT_EQ(Wrapper()->GetScriptObject(c.name).get(), c.expected) << kelcore::utility::UTF16toStdString(c.name);
    EXPECT_EQ(Eval("top.child.v"), "2");
}

TEST_F(EngineEnvironmentTest, ProcessVorlangGivesTheResultTextOrTheFullErrorTextAndLeavesNoError)
{
    EXPECT_EQ(Wrapper()->ProcessVorlang(u"6 * 7"), u"42");
    EXPECT_EQ(Wrapper()->ProcessVorlang(u""), u"");
    EXPECT_EQ(Wrapper()->ProcessVorlang(u"'text'"), u"text");

    // The expected text is taken from the raw engine for the same source, so no exact wording is
    // fixed here. That second evaluation leaves its error in the engine, and it must be cleared
    // before the checks below can show what ProcessVorlang itself leaves.
    UTF16String const failure = Wrapper()->ProcessVorlang(u"var = ;");
    engine->evaluate(VlCore::String("var = ;"), nullptr, 0);
    EXPECT_EQ(failure, engine->getLastError().getFullText().str());
    EXPECT_NE(failure.find(u"SyntaxError"), UTF16String::npos);
    engine->clearError();

    // A thrown error takes the run-time path, where the case above fails in parsing; both must
    // leave the engine without an error.
    Wrapper()->ProcessVorlang(u"throw new Error('x')");
    EXPECT_FALSE(engine->getLastError().isError());
    EXPECT_TRUE(engine->succeeded());
}

TEST_F(EngineEnvironmentTest, ProcessVorlangFileRunsAFileAndAnAbsentOneGivesAnEmptyText)
{
    std::string const path = folder.Write("six.js", "var fromFile = 'r\xC3\xA9'; fromFile");
    // The file holds the two UTF-8 bytes C3 A9, which must come back as the single UTF-16 unit
    // 00E9.
    EXPECT_EQ(Wrapper()->ProcessVorlangFile(UTF8to16(path)), u"r\u00E9");
    EXPECT_EQ(Wrapper()->ProcessVorlangFile(UTF8to16(folder.Path() + "/none.js")), u"");
    EXPECT_EQ(Wrapper()->ProcessVorlangFile(u""), u"");
    EXPECT_EQ(Wrapper()->ProcessVorlangFile(UTF8to16(folder.Path())), u"");
}

TEST_F(EngineEnvironmentTest, TheFirstIdleMessageMakesItReadyRunsTheDelayedFileOnceAndEndsListening)
{
    // The script counts its own runs: the first finds no number and gives 0 + 1 = 1, the next
    // gives 1 + 1 = 2. A skipped or repeated run therefore shows in `runs`.
    std::string const path = folder.Write("delayed.js", "var runs = (typeof runs == 'number' ? runs : 0) + 1;");
    ScriptEnv& environment = ScriptEnv::Get();
    environment.SetDelayedScriptFile(UTF8to16(path));
    EXPECT_FALSE(environment.IsReady());
    EXPECT_EQ(Eval("typeof runs"), "undefined");

    YRL::BroadcastApplicationIdle();
    EXPECT_TRUE(environment.IsReady());
    EXPECT_EQ(Eval("runs"), "1");

    // Not listening any more: a delayed file set now waits for an explicit run.
    environment.SetDelayedScriptFile(UTF8to16(path));
    YRL::BroadcastApplicationIdle();
    EXPECT_EQ(Eval("runs"), "1");
    environment.ExecuteDelayedScriptFile();
    EXPECT_EQ(Eval("runs"), "2");
}

TEST_F(EngineEnvironmentTest, StopEngineEndsTheRunningScript)
{
    Wrapper()->RegisterScriptObject(u"halt", Marked(0));
    // The loop has no end of its own, so if the stop had no effect this test would hang instead of
    // failing.
    EXPECT_EQ(Eval("halt.stop(); while (true) {}"), "ERROR 57");
    // The stop ends only the script that was running; the next evaluation works as usual.
    EXPECT_EQ(Eval("1 + 1"), "2");
}

TEST_F(EngineEnvironmentTest, WithoutAnEngineMainTheWrapperMakesOneWithItsOwnDebuggerBackend)
{
    // The release comes before this test's first use of the environment, so the wrapper finds no
    // engine named "main" when it is asked for one.
    engine->release();
    engine = nullptr;
    VlScript::Engine* const made = Wrapper()->GetImplEngine();
    ASSERT_NE(made, nullptr);
    // Eval goes through the fixture's pointer, which has to follow to the new engine.
    engine = made;
    EXPECT_EQ(VlScript::Engine::findEngine(VlCore::String("main")), made);
    EXPECT_NE(made->getFileDispatcher(), nullptr);
    EXPECT_EQ(made->getDebugLevel(), 1);
    EXPECT_NE(made->getDebugger(), nullptr);
    // The receive hook needs the messaging script classes; without them it leaves nothing behind.
    EXPECT_TRUE(made->succeeded());
    EXPECT_FALSE(made->getLastError().isError());
    EXPECT_EQ(Eval("typeof TressilTalk"), "undefined");

    Wrapper()->RegisterScriptObject(u"here", Marked(3));
    EXPECT_EQ(Eval("here.v"), "3");
    // Terminate takes the file dispatcher off the engine but leaves the engine alive, which the
    // next check relies on when it reads through `made`.
    ScriptEnv::Terminate();
    EXPECT_EQ(made->getFileDispatcher(), nullptr);
}

TEST_F(EngineEnvironmentTest, AnEngineReleasedBeforeTheEnvironmentIsNotTouchedAgain)
{
    // This reference is held for the whole test, so a final count of 1 means that the environment
    // has given up its own.
    ObjectPtr const kept = Marked(4);
    Wrapper()->RegisterScriptObject(u"kept", kept);
    EXPECT_EQ(Eval("kept.v"), "4");
    // Here the wrapper already knows the engine when it goes away. It must then report null and
    // answer with a plain text instead of using the old pointer.
    engine->release();
    engine = nullptr;
    EXPECT_EQ(Wrapper()->GetImplEngine(), nullptr);
    EXPECT_EQ(Wrapper()->ProcessVorlang(u"1"), u"Engine not initialized!");
    ScriptEnv::Terminate();
    // The globals were dropped with the environment.
    EXPECT_EQ(kept->GetParent(), nullptr);
    EXPECT_EQ(kept->GetRefCount(), 1u);
}

}  // namespace
}  // namespace entrytest
