/*
 * Runs script sources through RunScriptInEngine and checks the returned result, the variables left
 * in the engine and the calls noted in the host log. A source is asked for its text first, and a
 * negative result ends the run there. Otherwise the text is evaluated, and a script error turns
 * into kResult_ScriptFailed with one message box. Eval reads variables back from the fixture's
 * engine, so a script and its check have to share that engine.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EntryFixture.h"
#include "FileScript.h"
#include "ScriptFactories.h"
#include "ScriptResults.h"
#include "ScriptRun.h"
#include "kelcore/config/Error.h"
#include "kelcore/debug/Contract.h"
#include "kelcore/utility/StringConversion.h"

namespace entrytest {
namespace {

using kelcore::UTF16String;
using kelcore::utility::UTF8to16;

// The whole literal, NULs included.
template <std::size_t N>
UTF16String Literal(char16_t const (&text)[N])
{
    // N counts the closing NUL of the literal, so it is taken off: u"a\0b" has N = 4 and gives 3
    // units. The explicit length is what carries the text past an inner NUL.
    return UTF16String(text, N - 1);
}

// A source of the host's own, giving a fixed result and text.
class HostSource : public VN::Script {
public:
    HostSource(kelcore::Result result, UTF16String text) : mResult(result), mText(std::move(text)) {}
    kelcore::Result GetScriptContents(UTF16String& text) const override
    {
        // A failing source leaves the caller's text as it was; zero and positive results both hand
        // the text over.
        if (mResult >= 0)
            text = mText;
        return mResult;
    }

private:
    kelcore::Result mResult;
    UTF16String mText;
};

class ScriptRunTest : public EntryTest {
protected:
    kelcore::Result Run(UTF16String const& text, std::vector<UTF16String> const& arguments = {})
    {
        return VN::RunScriptInEngine(engine, VN::CreateDynamicScriptObject(text, arguments));
    }
};

TEST_F(ScriptRunTest, AScriptRunsInTheEngineAndGivesSuccess)
{
    EXPECT_EQ(Run(u"var ran = 'yes';"), VN::kResult_Success);
    EXPECT_EQ(Eval("ran"), "yes");
    EXPECT_TRUE(host::HostLog::Instance().Entries().empty());
}

TEST_F(ScriptRunTest, AFailingScriptShowsItsFullErrorTextInOneBoxAndTheNextRunStartsClean)
{
    struct Case {
        char const* name;
        UTF16String text;
        char const* inMessage;
    };
    std::vector<Case> const cases = {
        {"syntax error", u"var = ;", "SyntaxError"},
        {"thrown error", u"throw new Error('boom at run time');", "boom at run time"},
        {"unknown name", u"notDefinedAnywhere();", "notDefinedAnywhere"},
    };
    for (Case const& c : cases) {
        // The log outlives a single run, so it is emptied for each case; otherwise the box count
        // below would include earlier failures.
        host::HostLog::Instance().Clear();
        EXPECT_EQ(Run(c.text), VN::kResult_ScriptFailed) << c.name;
        // The expected text comes from the engine itself: the same script is evaluated directly,
        // its error is read and then cleared. The count below also shows that this direct
        // evaluation opens no box.
        std::string const fullText = [&] {
            engine->evaluate(VlCore::String(c.text), nullptr, 0);
            std::string text = engine->getLastError().getFullText().encode();
            engine->clearError();
            return text;
        }();
        std::vector<host::HostLog::Entry> const boxes = MessageBoxes();
        ASSERT_EQ(boxes.size(), 1u) << c.name;
        EXPECT_EQ(
            boxes[0].args, (std::vector<std::string> {fullText, "Script Execution Error", "1", "128", "0", "", "", ""}))
            << c.name;
        // Two equal texts could both be empty, so the message must also hold the case's own words.
        EXPECT_NE(boxes[0].args[0].find(c.inMessage), std::string::npos) << boxes[0].args[0];

        EXPECT_FALSE(engine->getLastError().isError()) << c.name;
        EXPECT_EQ(Run(u"var after = 1;"), VN::kResult_Success) << c.name;
        // Still the one box of the failure: a successful run adds none.
        EXPECT_EQ(MessageBoxes().size(), 1u) << c.name;
    }
}

TEST_F(ScriptRunTest, TextAfterANulNeverRuns)
{
    EXPECT_EQ(Run(Literal(u"var seen = 'before';\0seen = 'after';")), VN::kResult_Success);
    EXPECT_EQ(Eval("seen"), "before");
    // A syntax error past the NUL is not seen either.
    EXPECT_EQ(Run(Literal(u"seen = 'again';\0 = =")), VN::kResult_Success);
    EXPECT_EQ(Eval("seen"), "again");
}

TEST_F(ScriptRunTest, ArgumentsReachTheScriptThroughItsPlaceholders)
{
    // %1 stands inside quotes and becomes a string, while %2 is put in bare, so the engine
    // computes 6*7 and joins 42.
    std::string const path = folder.Write("args.js", "var joined = '%1' + '-' + %2;");
    EXPECT_EQ(VN::RunScriptInEngine(engine, VN::CreateFileScriptObject(UTF8to16(path), {u"caf\u00E9", u"6*7"})),
        VN::kResult_Success);
    EXPECT_EQ(Eval("joined"), "caf\xC3\xA9-42");
}

TEST_F(ScriptRunTest, ASourceThatCannotGiveItsTextRunsNothingAndShowsNoBox)
{
    EXPECT_EQ(VN::RunScriptInEngine(engine, VN::CreateFileScriptObject(folder.Path() + "/missing.js", {})),
        VN::kResult_ScriptFileMissing);
    // A source's own negative code comes back unchanged, not turned into kResult_ScriptFailed.
    kelcore::Result const hostFailure = -42;
    EXPECT_EQ(VN::RunScriptInEngine(engine, VN::ScriptObject(new HostSource(hostFailure, u""))), hostFailure);
    EXPECT_TRUE(host::HostLog::Instance().Entries().empty());
    EXPECT_EQ(Eval("typeof ran"), "undefined");
}

TEST_F(ScriptRunTest, AHostSourceWithAPositiveResultRunsAndGivesThatResult)
{
    // The source's 7 lets the script run and is then returned in place of kResult_Success.
    EXPECT_EQ(VN::RunScriptInEngine(engine, VN::ScriptObject(new HostSource(7, u"var ran = 1;"))), 7);
    EXPECT_EQ(Eval("ran"), "1");
}

TEST_F(ScriptRunTest, AMissingEngineOrScriptIsAnInputContractViolation)
{
    struct Case {
        VlScript::Engine* engine;
        VN::ScriptObject script;
        char const* condition;
        int line;
    };
    // Each case leaves out one argument, so just one of the two input conditions can fail.
    std::vector<Case> const cases = {
        {nullptr, VN::CreateDynamicScriptObject(u"var ran = 1;", {}), "mScriptEngine != 0", 244},
        {engine, nullptr, "inScriptObject != 0", 245},
    };
    for (Case const& c : cases) {
        // Emptied for each case, as exactly one recorded violation is expected after the call.
        kelcore::debug::ClearContractViolations();
        try {
            VN::RunScriptInEngine(c.engine, c.script);
            ADD_FAILURE() << c.condition << ": no exception";
        } catch (kelcore::config::kel_exception const& error) {
            EXPECT_EQ(error.GetKey(), kelcore::debug::kInputContractViolationKey);
            EXPECT_EQ(error.GetNumber1(), 105);
            EXPECT_EQ(error.GetNumber2(), 25);
        }
        std::vector<kelcore::debug::ContractViolation> const violations = kelcore::debug::ContractViolations();
        ASSERT_EQ(violations.size(), 1u) << c.condition;
        EXPECT_EQ(violations[0].condition, c.condition);
        EXPECT_EQ(violations[0].file, "Src/ScriptManager");
        EXPECT_EQ(violations[0].function,
            "kelcore::Result VN::(anonymous namespace)::ScriptManager::RunScript(const ScriptObject &) const");
        EXPECT_EQ(violations[0].line, c.line);
    }
    // The first case carries a real script, which must not have reached the fixture's engine.
    EXPECT_EQ(Eval("typeof ran"), "undefined");
}

}  // namespace
}  // namespace entrytest
