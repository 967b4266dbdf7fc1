/*
 * Serves a script's calls on the document. The property table gives the engine the names and ids,
 * kMethods gives each id its function, and kNeededArguments lists the least number of arguments
 * for the methods that insist on one. A call resets the error text, checks the argument count,
 * then runs the function under RunMember's guard; the function stores its result in the variant
 * and returns a code. The error text is the one state kept here from call to call: it starts each
 * call as the success text, functions may replace it, and "getErrorString" reads it without
 * resetting it.
 */
#include "DocumentLiveObject.h"

#include "AutomationMembers.h"
#include "DocumentSmartTagging.h"
#include "DocumentTitlesAndThemes.h"
#include "DocumentMemberRuns.h"
#include "ScriptArguments.h"
#include "VlCore/Array.h"
#include "VlCore/Variant.h"
#include "ScriptErrors.h"
#include "kelcore/config/Localizer.h"
#include "kelcore/messaging/Station.h"
#include "kelcore/utility/StringConversion.h"
#include "kwx/ApplicationVersion.h"
#include "lt/ScriptActions/ActionResults.h"
#include "lt/TressilTalkMessages.h"
#include "tvn/Application.h"
#include "tvn/DocumentManager.h"

namespace VN {

namespace {

// What the engine shows for the members: the first rows name their argument, the others share
// one text.
char const kPathsType[] = "undefined, pathvector:String";
char const kEffectType[] = "undefined, effname:String";
char const kNamesType[] = "undefined, namevector:String";
char const kPositionType[] = "undefined, position:String";

}  // namespace

// Each name here has an entry in kMethods under the same id, and a new method needs both: a row
// alone would give scripts a method that succeeds and does nothing. The row with the null name
// ends the table.
VlCore::LivePropertyInfo const documentProperties[] = {
    {"getFilePath", DocumentLiveObject::kGetFilePath, kMethodRow, kPathsType},
    {"applyEffect", DocumentLiveObject::kApplyEffect, kMethodRow, kEffectType},
    {"applyTransition", DocumentLiveObject::kApplyTransition, kMethodRow, kEffectType},
    {"addFilesToSequence", DocumentLiveObject::kAddFilesToSequence, kMethodRow, kNamesType},
    {"moveCTI", DocumentLiveObject::kMoveCTI, kMethodRow, kPositionType},
    {"trimClip", DocumentLiveObject::kTrimClip, kMethodRow, kPositionType},
    {"applyTemplate", DocumentLiveObject::kApplyTemplate, kMethodRow, kPositionType},
    {"encodeFromPreset", DocumentLiveObject::kEncodeFromPreset, kMethodRow, kPositionType},
    {"getErrorString", DocumentLiveObject::kGetErrorString, kMethodRow, kPositionType},
    {"getEffectsList", DocumentLiveObject::kGetEffectsList, kMethodRow, kPositionType},
    {"getTransitionsList", DocumentLiveObject::kGetTransitionsList, kMethodRow, kPositionType},
    {"burnDVD", DocumentLiveObject::kBurnDVD, kMethodRow, kPositionType},
    {"setClipName", DocumentLiveObject::kSetClipName, kMethodRow, kPositionType},
    {"getClipStartTime", DocumentLiveObject::kGetClipStartTime, kMethodRow, kPositionType},
    {"getClipEndTime", DocumentLiveObject::kGetClipEndTime, kMethodRow, kPositionType},
    {"openKODWSFile", DocumentLiveObject::kOpenKODWSFile, kMethodRow, kPositionType},
    {"openSRDFile", DocumentLiveObject::kOpenSRDFile, kMethodRow, kPositionType},
    {"applyMovieTheme", DocumentLiveObject::kApplyMovieTheme, kMethodRow, kPositionType},
    {"setApplyMovieThemeOptions", DocumentLiveObject::kSetApplyMovieThemeOptions, kMethodRow, kPositionType},
    {"applyTitleTemplate", DocumentLiveObject::kApplyTitleTemplate, kMethodRow, kPositionType},
    {"editText", DocumentLiveObject::kEditText, kMethodRow, kPositionType},
    {"appTitleAnimation", DocumentLiveObject::kAppTitleAnimation, kMethodRow, kPositionType},
    {"getAppPath", DocumentLiveObject::kGetAppPath, kMethodRow, kPositionType},
    {"archiveProject", DocumentLiveObject::kArchiveProject, kMethodRow, kPositionType},
    {"doSmartTagging", DocumentLiveObject::kDoSmartTagging, kMethodRow, kPositionType},
    {"getSyncInfo", DocumentLiveObject::kGetSyncInfo, kMethodRow, kPositionType},
    {"doObjectTracking", DocumentLiveObject::kDoObjectTracking, kMethodRow, kPositionType},
    {"renderTimeline", DocumentLiveObject::kRenderTimeline, kMethodRow, kPositionType},
    {"getBuildNumber", DocumentLiveObject::kGetBuildNumber, kMethodRow, kPositionType},
    {nullptr, 0, 0, nullptr},
};

namespace {

// The build the host's version text is followed by.
char const kBuildIdentifier[] = "20190827.daily.1947210";

// A method gives the code it ends with; the result is what it stored, if anything.
using Run = int (*)(DocumentLiveObject&, ScriptArguments const&, VlCore::Variant&);

struct Method {
    std::int32_t id;
    // Unlike the application object's functions, these return a code of their own, which RunMember
    // passes on unless a standard exception replaces it.
    Run run;
    // The arguments as a script gives them, for the API reference.
    char const* arguments;
};

// Stands in the table for methods that scripts may call without any effect, and is what RunOf
// falls back on for an unknown id. The result stays as the engine passed it.
int DoNothing(DocumentLiveObject&, ScriptArguments const&, VlCore::Variant&)
{
    return kMemberSucceeded;
}

// The argument texts are only descriptions and enforce nothing. Where one says "needs 5", the
// check itself comes from kNeededArguments, so the two have to be changed together.
Method const kMethods[] = {
    {DocumentLiveObject::kGetFilePath,
        [](auto& document, auto const&, auto& result) {
            StoreText(result, document.GetFilePath());
            return kMemberSucceeded;
        },
        "none"},
    {DocumentLiveObject::kApplyEffect, documentmembers::RunApplyEffect,
        "string effect, string second, bool flag = true"},
    {DocumentLiveObject::kApplyTransition, documentmembers::RunApplyTransition,
        "string first, string second, string third, uint value, bool flag; needs 5"},
    {DocumentLiveObject::kAddFilesToSequence, documentmembers::RunAddFilesToSequence,
        "string[] files, int mode = 2, int index1, int index2 (read in mode 1 only)"},
    {DocumentLiveObject::kMoveCTI, documentmembers::RunMoveCTI, "int position"},
    {DocumentLiveObject::kTrimClip, documentmembers::RunTrimClip, "string clip, uint value1, int value2; needs 3"},
    {DocumentLiveObject::kApplyTemplate, documentmembers::RunApplyTemplate, "string first, string second; needs 2"},
    {DocumentLiveObject::kEncodeFromPreset, documentmembers::RunEncodeFromPreset,
        "string preset, string output, bool flag; needs 3"},
    {DocumentLiveObject::kGetErrorString,
        [](auto& document, auto const&, auto& result) {
            // Reads the text left by an earlier call; this works only because call does not reset
            // it for this id.
            StoreText(result, document.GetErrorText());
            return kMemberSucceeded;
        },
        "none (arguments are ignored)"},
    {DocumentLiveObject::kGetEffectsList, documentmembers::RunGetEffectsList, "bool flag"},
    {DocumentLiveObject::kGetTransitionsList, documentmembers::RunGetTransitionsList, "bool flag"},
    {DocumentLiveObject::kBurnDVD, documentmembers::RunBurnDVD,
        "string first, string second, string third, int value, int standard; needs 5"},
    {DocumentLiveObject::kSetClipName, documentmembers::RunSetClipName, "string clip, string name, bool flag"},
    {DocumentLiveObject::kGetClipStartTime, documentmembers::RunGetClipStartTime, "string clip, bool flag"},
    {DocumentLiveObject::kGetClipEndTime, documentmembers::RunGetClipEndTime, "string clip, bool flag"},
    {DocumentLiveObject::kOpenKODWSFile,
        [](auto& document, auto const& arguments, auto&) {
            // Stores no result: the script gets the success code whether or not the path was
            // empty.
            document.OnOpenKODWSFilesFromXMLFile(arguments.TextOrClassName(0));
            return kMemberSucceeded;
        },
        "string path"},
    {DocumentLiveObject::kOpenSRDFile,
        [](auto& document, auto const& arguments, auto&) {
            document.OnOpenSRDFilesFromXMLFile(arguments.TextOrClassName(0));
            return kMemberSucceeded;
        },
        "string path"},
    {DocumentLiveObject::kApplyMovieTheme, DocumentTitlesAndThemes::ApplyMovieTheme,
        "int, int, int, string, int, int, int, int, int, int, string, string, int, string[], string theme; needs 15"},
    {DocumentLiveObject::kSetApplyMovieThemeOptions, DoNothing, "none"},
    {DocumentLiveObject::kApplyTitleTemplate, DocumentTitlesAndThemes::ApplyTitleTemplate, "string path"},
    {DocumentLiveObject::kEditText, DocumentTitlesAndThemes::EditText, "string text"},
    {DocumentLiveObject::kAppTitleAnimation, DocumentTitlesAndThemes::AppTitleAnimation, "string animation"},
    {DocumentLiveObject::kGetAppPath,
        [](auto& document, auto const&, auto& result) {
            StoreText(result, document.GetAppPath());
            return kMemberSucceeded;
        },
        "none"},
    {DocumentLiveObject::kArchiveProject, documentmembers::RunArchiveProject, "string path, bool flag"},
    {DocumentLiveObject::kDoSmartTagging, DocumentSmartTagging::DoSmartTagging,
        "bool, bool, bool, bool, bool, bool; needs 6"},
    {DocumentLiveObject::kGetSyncInfo, DoNothing, "none"},
    {DocumentLiveObject::kDoObjectTracking, DocumentSmartTagging::DoObjectTracking, "string setting, uint value"},
    {DocumentLiveObject::kRenderTimeline, documentmembers::RunRenderTimeline, "none"},
    {DocumentLiveObject::kGetBuildNumber,
        [](auto& document, auto const&, auto& result) {
            StoreText(result, document.GetBuildNumber());
            return kMemberSucceeded;
        },
        "none"},
};

// Methods that need a number of arguments: with fewer, the result says so and nothing else
// happens (no error code).
struct NeededArguments {
    // A method id; ids without an entry in the list below accept any number of arguments.
    std::int32_t id;
    // The least number of arguments, not the exact one: further arguments do not stop the call.
    std::size_t count;
};

// The functions for these ids rely on the check made from this list and do not all count again, so
// lowering a number here lets a call reach a function that reads arguments the script did not
// give.
NeededArguments const kNeededArguments[] = {{DocumentLiveObject::kApplyTransition, 5},
    {DocumentLiveObject::kTrimClip, 3}, {DocumentLiveObject::kApplyTemplate, 2},
    {DocumentLiveObject::kEncodeFromPreset, 3}, {DocumentLiveObject::kBurnDVD, 5},
    {DocumentLiveObject::kApplyMovieTheme, 15}, {DocumentLiveObject::kDoSmartTagging, 6}};

char const kInsufficientParametersKey[] = "$$$/Lintora/LTInsufficientParametersError=Insufficient Parameters";

// The answer to a call with too few arguments; empty when it has enough.
kelcore::UTF16String TooFewArgumentsText(std::int32_t id, std::size_t given)
{
    for (NeededArguments const& needed : kNeededArguments) {
        // Passes over other ids and calls with enough arguments. For "burnDVD", which needs 5, a
        // call with 4 falls through to the message below, while one with 5 or 6 goes on and ends
        // at the empty text.
        if (needed.id != id || given >= needed.count)
            continue;
        // This method answers with a fixed text of its own; the others share the translated one.
        if (id == DocumentLiveObject::kEncodeFromPreset)
            return ScriptErrors::kInsufficientInputParameters;
        return kelcore::config::Localizer::Get()->Translate(kInsufficientParametersKey);
    }
    // Empty is the go-ahead for call, both for ids that need no particular count and for calls
    // that give enough.
    return {};
}

// Gives DoNothing and not null for an unknown id, so call can run what it gets without a test. The
// order of the table does not matter.
Run RunOf(std::int32_t id)
{
    for (Method const& method : kMethods)
        if (method.id == id)
            return method.run;
    return DoNothing;
}

void BroadcastFileToOpen(kelcore::UTF16String const& path)
{
    // An empty path is dropped silently: no message goes out and the script is not told.
    if (path.empty())
        return;
    LT::TressilTalkMessage message;
    message.mText = path;
    // The path is the only thing filled in, and both open methods send to the same station, so a
    // listener cannot tell from the message which of the two was called.
    kelcore::messaging::BroadcastMessage(LT::kStation_TressilTalk, message);
}

}  // namespace

// Methods that do nothing still have a text, "none"; null comes back only for an id that is not in
// the table.
char const* DocumentLiveObject::ArgumentsOf(std::int32_t id)
{
    for (Method const& method : kMethods)
        if (method.id == id)
            return method.arguments;
    return nullptr;
}

// The property manager is constructed after the base, so the base gets its address in the body,
// once the member exists.
DocumentLiveObject::DocumentLiveObject() : VlCore::LiveObject("Document", true), mPropertyManager(documentProperties)
{
    setPropertyManager(&mPropertyManager);
}

DocumentLiveObject::~DocumentLiveObject() = default;

// Takes a script's call through the reset, the count check and the guarded run, in that order. The
// reset has to come first so that a method which sets no error text does not leave the one from an
// earlier call behind.
int DocumentLiveObject::call(
    std::int32_t id, VlCore::Array const& arguments, VlCore::Variant& result, VlCore::Error* error)
{
    // "getErrorString" reads what the call before it left.
    if (id != kGetErrorString)
        mErrorText = LT::kScriptActionResultSuccess;
    // Checked before any argument is read. For example, "trimClip" with two arguments needs three,
    // so its function never runs: the script gets the message as its result with code 0, and the
    // error text still reads as success.
    kelcore::UTF16String const tooFew = TooFewArgumentsText(id, arguments.length());
    if (!tooFew.empty()) {
        StoreText(result, tooFew);
        return setError(kMemberSucceeded, id, error, false);
    }
    Run const run = RunOf(id);
    // The arguments are wrapped inside the guard, so a standard exception from reading them is
    // answered like one from the host: the result holds the bad-argument text and the code is
    // error 20. The test that follows goes by the code, so a function that returns this error
    // itself has its error text replaced too.
    int const code = RunMember(result, [&] { return run(*this, ScriptArguments(arguments), result); });
    // A failed call must not leave the success text for the script's error handler.
    if (code == VlCore::kErrBadArgumentList)
        mErrorText = KVR::Engine::kBadArgumentString;
    // Success goes through setError as well, and the engine gets what it returns.
    return setError(code, id, error, false);
}

// Without a document manager the path is empty rather than an error, so a script has to test for
// an empty text.
kelcore::UTF16String DocumentLiveObject::GetFilePath() const
{
    TVN::DocumentManager const* const manager = TVN::DocumentManager::Instance();
    return manager ? manager->GetFilePath() : kelcore::UTF16String();
}

kelcore::UTF16String DocumentLiveObject::GetAppPath() const
{
    // Needs no null test, as the application's Instance gives an object and not a pointer, unlike
    // the document manager's.
    return TVN::Application::Instance().GetApplicationPath();
}

kelcore::UTF16String DocumentLiveObject::GetBuildNumber() const
{
    // Joined first and converted as a whole: a version of 1.0 becomes 1.0, a space and the build
    // text in parentheses. The build text is a constant of this file and does not follow the
    // version by itself.
    return kelcore::utility::StdToUTF16String(KWX::GetApplicationVersion() + " (" + kBuildIdentifier + ")");
}

// No file is opened or parsed here, whatever the name suggests: the path is passed on as a
// message, and opening it is left to whoever listens to the station.
void DocumentLiveObject::OnOpenSRDFilesFromXMLFile(kelcore::UTF16String const& path)
{
    BroadcastFileToOpen(path);
}

// Does the same as OnOpenSRDFilesFromXMLFile; the kind of file is not checked in either.
void DocumentLiveObject::OnOpenKODWSFilesFromXMLFile(kelcore::UTF16String const& path)
{
    BroadcastFileToOpen(path);
}

}  // namespace VN
