/*
 * Runs the script's title and movie theme methods. The title methods check their input, call the
 * matching operation of the document and, on failure, leave an error text and return the
 * bad-argument code. The theme method instead puts its failure text into the result and returns
 * success. It gathers its arguments by position into one options record, which must be accepted by
 * the host before the theme itself is applied with it.
 */
#include "DocumentTitlesAndThemes.h"

#include <cstddef>
#include <cstdint>

#include "AutomationMembers.h"
#include "DOM/ScriptFilePath.h"
#include "ScriptErrors.h"
#include "ValidateIn.h"
#include "VlCore/Array.h"
#include "VlCore/LiveBase.h"
#include "VlScript/Engine.h"
#include "kelcore/utility/StringConversion.h"
#include "lt/MovieThemeOptions.h"
#include "lt/ScriptActions/ActionResults.h"
#include "lt/TitleAnimation.h"
#include "nql/MovieThemes.h"
#include "nql/TitleTemplates.h"
#include "yrl/PathUtils.h"

namespace VN {
namespace {

// Positions of the arguments of "applyMovieTheme".
enum MovieThemeArgument : std::size_t {
    // The values are the script's argument positions, counted from 0, so the last one is 14. An
    // entry inserted in the middle would shift each one after it and break existing scripts.
    kUseOrder,
    kOrderFlag,
    kModeChoice,
    kOrderName,
    kFlags5And6,
    kFlag10,
    kFlag3,
    kFlag7,
    kField22,
    kNumber1,
    kText1,
    kText2,
    kNumber2,
    kTexts,
    kTheme,
};

// The mode the host takes when the script asks for none.
constexpr std::int32_t kModeWhenNoneAsked = 2;
constexpr std::int32_t kModeAsked = 0;
constexpr std::int32_t kThemeOrderSelected = 1;
constexpr std::int32_t kOtherOrderSelected = 0;
char16_t const kThemeOrder[] = u"Theme Order";
constexpr bool kFileNotFolder = false;
// What the document's title members answer when the host did what they asked.
constexpr int kHostDidIt = 0;
constexpr int kHostCouldNot = -1;

// Flags arrive as numbers here: 0 is false and any other value, negative ones included, is true.
bool IsSet(ScriptArguments const& arguments, std::size_t position)
{
    return arguments.Integer(position) != 0;
}

// The title methods fail towards the engine: code 19, and the reason for getErrorString.
int FailWith(DocumentLiveObject& document, kelcore::UTF16String const& reason)
{
    document.SetErrorText(reason);
    return VlCore::kErrBadArgument;
}

// Every entry's text, in order. False when the list cannot be taken whole: longer than a list
// argument may be, or its conversion stopped early.
bool ReadTexts(VlCore::Variant const& value, std::vector<kelcore::UTF16String>& texts)
{
    // A missing engine is treated like a value that is no list: the function succeeds and leaves
    // the texts empty.
    VlScript::Engine* const engine = VlScript::Engine::getCurrent();
    std::size_t length = 0;
    if (!engine || !engine->arrayLength(value, length))
        return true;  // no list: the theme goes without texts
    VlCore::Array entries;
    // The length is tested first, so an overlong list is refused before any entry is copied.
    if (length > KVR::Engine::kMostListEntries || !engine->toArray(value, entries, 0, length))
        return false;
    texts.reserve(entries.length());
    for (std::size_t i = 0; i < entries.length(); ++i)
        texts.emplace_back(entries[i].toString().data());
    return true;
}

bool FillOptions(ScriptArguments const& arguments, LT::MovieTheme::MovieThemeOptions& options)
{
    // The first argument governs the next two fields. When it is 0, the order flag and the order
    // name are not read and both fields are cleared, whatever the script passed.
    options.mFlag11 = IsSet(arguments, kUseOrder);
    if (options.mFlag11) {
        options.mFlag12 = IsSet(arguments, kOrderFlag);
        // Only the text "Theme Order" selects 1; any other name, an empty one included, selects 0.
        options.mOrderSelector
            = arguments.TextOrClassName(kOrderName) == kThemeOrder ? kThemeOrderSelected : kOtherOrderSelected;
    } else {
        options.mFlag12 = false;
        options.mOrderSelector = kOtherOrderSelected;
    }
    // The sense is reversed: argument 0 gives mode 2, while 1, 5 or any other nonzero number gives
    // mode 0.
    options.mMode = arguments.Integer(kModeChoice) == 0 ? kModeWhenNoneAsked : kModeAsked;
    options.mFlag5 = options.mFlag6 = IsSet(arguments, kFlags5And6);
    options.mFlag10 = IsSet(arguments, kFlag10);
    options.mFlag3 = IsSet(arguments, kFlag3);
    options.mFlag7 = IsSet(arguments, kFlag7);
    options.mFlag13 = IsSet(arguments, kField22);
    options.mNumber1 = arguments.Integer(kNumber1);
    options.mText1 = arguments.TextOrClassName(kText1);
    options.mText2 = arguments.TextOrClassName(kText2);
    options.mNumber2 = arguments.Integer(kNumber2);
    // The list is the only argument whose reading can make this function answer false, and the
    // caller then drops the whole record.
    return ReadTexts(arguments.Value(kTexts), options.mTexts);
}

}  // namespace

namespace DocumentTitlesAndThemes {

int ApplyTitleTemplate(DocumentLiveObject& document, ScriptArguments const& arguments, VlCore::Variant& result)
{
    kelcore::UTF16String const path = arguments.Path(0);
    if (path.empty())
        return FailWith(document, ScriptErrors::kInputPathEmpty);
    // The disk is asked only after both checks of the path itself have passed. All three failures
    // share one text, so a script cannot tell a malformed path from a missing file.
    if (!KVR::DOM::IsScriptFilePath(path) || !YRL::PathUtils::IsValidPath(path)
        || !YRL::PathUtils::ExistsOnDisk(path, kFileNotFolder))
        return FailWith(document, ScriptErrors::kInputFilePathDoesNotExist);
    if (document.ApplyTitleTemplate(path) != kHostDidIt)
        return FailWith(document, ScriptErrors::kApplyTitleTemplateFunctionError);
    StoreText(result, LT::kScriptActionResultSuccess);
    return kMemberSucceeded;
}

int EditText(DocumentLiveObject& document, ScriptArguments const& arguments, VlCore::Variant& result)
{
    if (arguments.TextOrClassName(0).empty())
        return FailWith(document, ScriptErrors::kInputPathEmpty);
    document.AddTexttoTemplate();
    StoreText(result, LT::kScriptActionResultSuccess);
    return kMemberSucceeded;
}

int AppTitleAnimation(DocumentLiveObject& document, ScriptArguments const& arguments, VlCore::Variant& result)
{
    kelcore::UTF16String const animation = arguments.TextOrClassName(0);
    if (animation.empty())
        return FailWith(document, ScriptErrors::kInputPathEmpty);
    // Only emptiness is tested before this call, so an animation the host refuses shows up here as
    // the function error.
    if (document.ApplyTitleAnimation(animation) != kHostDidIt)
        return FailWith(document, ScriptErrors::kApplyTitleAnimationFunctionError);
    StoreText(result, LT::kScriptActionResultSuccess);
    return kMemberSucceeded;
}

int ApplyMovieTheme(DocumentLiveObject&, ScriptArguments const& arguments, VlCore::Variant& result)
{
    LT::MovieTheme::MovieThemeOptions options;
    // A list that cannot be passed whole is refused rather than applied in part.
    if (!FillOptions(arguments, options) || !LT::SetMovieThemeOptions(options)) {
        StoreText(result, ScriptErrors::kApplyMovieThemeOptionsError);
        return kMemberSucceeded;
    }
    // A negative answer means failure; zero and positive ones count as applied.
    bool const applied = NQL::ApplyMovieTheme(arguments.TextOrClassName(kTheme), options) >= 0;
    StoreText(result, applied ? LT::kScriptActionResultSuccess : ScriptErrors::kApplyMovieThemeOperationError);
    return kMemberSucceeded;
}

}  // namespace DocumentTitlesAndThemes

int DocumentLiveObject::ApplyTitleTemplate(kelcore::UTF16String const& path)
{
    // Turns the host's true into 0 and false into -1, since the script method compares the answer
    // with 0.
    return NQL::ApplyTitleTemplate(path) ? kHostDidIt : kHostCouldNot;
}

int DocumentLiveObject::AddTexttoTemplate()
{
    return 0;
}

int DocumentLiveObject::ApplyTitleAnimation(kelcore::UTF16String const& animation)
{
    return LT::ApplyTitleAnimation(animation) ? kHostDidIt : kHostCouldNot;
}

}  // namespace VN
