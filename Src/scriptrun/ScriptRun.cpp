/*
 * Runs one script from its source to a result code. The source is asked for its text first, and a
 * failure there ends the run before the engine is touched. The text is then evaluated, and either
 * the value is kept as text for LastRunValueText or the error is shown and cleared. The kept value
 * is shared by all runs, so each evaluation replaces the one before.
 */
#include "ScriptRun.h"

#include "ScriptResults.h"
#include "VlCore/Error.h"
#include "VlCore/String.h"
#include "VlCore/Variant.h"
#include "VlScript/Engine.h"
#include "kelcore/debug/Contract.h"
#include "kelcore/utility/StringConversion.h"
#include "tvn/MessageBox.h"

namespace VN {
namespace {

char const kRunScriptFunction[]
    = "kelcore::Result VN::(anonymous namespace)::ScriptManager::RunScript(const ScriptObject &) const";
char const kScriptManagerFile[] = "Src/ScriptManager";

constexpr std::uint32_t kRunFlags = 0x41;
constexpr TVN::MessageBoxFlags kErrorBoxFlags = 1;
constexpr TVN::MessageBoxIcon kErrorBoxIcon = 0x80;
constexpr TVN::MessageBoxResult kErrorBoxDefault = 0;

kelcore::UTF16String const kErrorBoxTitle = u"Script Execution Error";

// Main thread only, like every run.
kelcore::UTF16String sLastRunValue;

// A text of "ab", NUL, "cd" becomes "ab"; one without a NUL comes back whole.
kelcore::UTF16String UpToFirstNul(kelcore::UTF16String text)
{
    std::size_t const nul = text.find(u'\0');
    if (nul != kelcore::UTF16String::npos)
        text.resize(nul);
    return text;
}

}  // namespace

kelcore::Result RunScriptInEngine(VlScript::Engine* engine, ScriptObject const& script)
{
    kelcore::debug::CheckInputContract(
        engine != nullptr, "mScriptEngine != 0", kScriptManagerFile, kRunScriptFunction, 244);
    kelcore::debug::CheckInputContract(
        script != nullptr, "inScriptObject != 0", kScriptManagerFile, kRunScriptFunction, 245);

    kelcore::UTF16String contents;
    kelcore::Result const sourceResult = script->GetScriptContents(contents);
    // Negative results are failures; zero and above go on and are returned unchanged after a
    // successful run.
    if (sourceResult < 0)
        return sourceResult;

    // Text after a NUL character never runs.
    VlCore::String const text(kelcore::utility::UTF16toStdString(UpToFirstNul(std::move(contents))));
    VlCore::Variant result;
    // Emptied before the evaluation, so a failing script or one without a value cannot leave an
    // older value behind.
    sLastRunValue.clear();
    engine->evaluate(text, &result, kRunFlags, VlCore::String(), 0, 0);
    if (engine->succeeded()) {
        if (!result.isUndefined())
            sLastRunValue = UpToFirstNul(result.toString().str());
        return sourceResult;
    }

    // The text must be fetched before clearError, which discards the error it comes from.
    VlCore::String const fullText = engine->getLastError().getFullText();
    TVN::MessageBox(
        UpToFirstNul(fullText.str()), kErrorBoxTitle, kErrorBoxFlags, kErrorBoxIcon, kErrorBoxDefault, u"", u"", u"");
    engine->clearError();
    return kResult_ScriptFailed;
}

kelcore::UTF16String LastRunValueText()
{
    return sLastRunValue;
}

}  // namespace VN
