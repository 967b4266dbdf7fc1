/*
 * Runs the document methods that produce output: applying a template, encoding from a preset,
 * burning a disc and archiving the project. Each Run function reads the script's arguments, turns
 * away those it cannot use and stores a text as the result; the code it returns is success even
 * then, so a script learns of a failure from the text or from "getErrorString". Encoding and
 * burning go on to a DocumentLiveObject method that prepares the host call, while archiving fills
 * in the archiver's options itself.
 */
#include <cstdint>

#include "AutomationMembers.h"
#include "DOM/ScriptFilePath.h"
#include "DocumentMemberRuns.h"
#include "ScriptErrors.h"
#include "VlScript.h"
#include "kelcore/config/Localizer.h"
#include "kelcore/utility/StringConversion.h"
#include "kelmediatypes/FrameRate.h"
#include "kelmediatypes/TickTime.h"
#include "kitvault/PresetCompiler.h"
#include "lt/ProjectManagerOptions.h"
#include "lt/ProjectSettings.h"
#include "lt/ScriptActions/ActionResults.h"
#include "mk/IVideoSettings.h"
#include "nql/DiscBurning.h"
#include "nql/ProjectArchiver.h"
#include "nql/RenderProgressDlg.h"
#include "yrl/Timecode.h"

namespace VN {
namespace {

char const kPresetLoaderErrorKey[] = "$$$/Lintora/LTPresetLoaderError=Preset Loader NULL";
char const kPresetItemErrorKey[] = "$$$/Lintora/LTPresetItemError=Preset Item NULL";
char const kCompileFailedErrorKey[] = "$$$/Lintora/LTCompileFailedError=Compilation failed";
char const kNoProjectSettingsErrorKey[] = "$$$/Lintora/LTNoProjectSettingsError=No Project Settings";

// Handed to scripts as it stands, without Translate, unlike the keyed messages above.
kelcore::UTF16String const kWithdrawnTemplateText
    = u"Method Depracated: Support Removed. Can call the same through LiveObject-sequence.";
// The archiver's own text for a folder it cannot archive into.
kelcore::UTF16String const kArchiveFolderNotValid = u"The archive folder is not valid.";
// The handle the archive keeps around used media, as a timecode of the project's display.
kelcore::UTF16String const kArchiveHandleTimecode = u"1.00";
// One second holds about 29.97 NTSC frames, so the fallback is fixed at the full 30 and does not
// depend on how ToFrame64 rounds.
constexpr std::int64_t kNTSCHandleFrames = 30;
constexpr std::int32_t kDiscRecordVersion = 1;

// Guards the template, encode and burn runners. With no current engine they skip the work, leave
// the result untouched and still return success. Archiving does not ask.
bool EngineIsCurrent()
{
    return VlScript::Engine::getCurrent() != nullptr;
}

kelcore::UTF16String Translate(char const* key)
{
    return kelcore::config::Localizer::Get()->Translate(key);
}

// The frames of the archive's handle at the rate; a display that cannot read the timecode gets
// the frames of one second.
std::int32_t HandleFrames(kelmediatypes::FrameRate const& rate, kelmediatypes::TimeDisplay display)
{
    // Parsed with the project's own rate and display, since the same digits can mean different
    // times in different displays.
    kelmediatypes::TickTime const time = YRL::Timecode::StringToTime(kArchiveHandleTimecode, rate, display, false);
    if (time != kelmediatypes::kTime_Invalid)
        return static_cast<std::int32_t>(time.ToFrame64(rate));
    if (rate == kelmediatypes::kFrameRate_VideoNTSC)
        return static_cast<std::int32_t>(kNTSCHandleFrames);
    // The fallback for the other rates converts one second's worth of ticks: at 25 frames per
    // second the handle is 25 frames.
    return static_cast<std::int32_t>(kelmediatypes::TickTime(kelmediatypes::kTicksPerSecond).ToFrame64(rate));
}

}  // namespace

// Changes nothing in the project; the text is the whole effect of a call that passed the checks in
// RunApplyTemplate.
kelcore::UTF16String DocumentLiveObject::ApplyDVDTemplate() const
{
    return kWithdrawnTemplateText;
}

// Goes from loader to preset item to compiler to batch operation, each step needing the one
// before, and stops at the first that is missing. The returned text is the only report: the
// success text, or a message for the step that failed.
kelcore::UTF16String DocumentLiveObject::EncodeFromPreset(
    kelcore::UTF16String const& preset, kelcore::UTF16String const& output, bool flag)
{
    Kitvault::IPresetLoaderRef const loader = Kitvault::GetPresetLoader();
    if (!loader)
        return Translate(kPresetLoaderErrorKey);
    Kitvault::IPresetItemRef const item = loader->LoadPreset(preset, 0);
    if (!item)
        return Translate(kPresetItemErrorKey);
    // A preset the library cannot compile fails like an export that does not finish.
    Kitvault::IPresetCompilerRef const compiler = Kitvault::GetPresetCompiler(item, true);
    if (!compiler)
        return Translate(kCompileFailedErrorKey);
    // The operation is tested before the dialog gets it. A missing operation and a dialog that
    // answers false both end in the compile failure text, so a script cannot tell them apart.
    YRL::IBatchOperationRef const operation = compiler->CreateBatchOperation(output, flag, 0);
    if (operation && NQL::RenderProgressDlg::DoRenderProgressDlg(operation))
        return LT::kScriptActionResultSuccess;
    return Translate(kCompileFailedErrorKey);
}

// The mapping gives the neutral parameter names their meaning: first is the disc name, second the
// burner, third the output folder, value the number of copies and standard the TV standard. The
// text from the host is passed on unchanged.
kelcore::UTF16String DocumentLiveObject::ExportToDVD(kelcore::UTF16String const& first,
    kelcore::UTF16String const& second, kelcore::UTF16String const& third, std::int32_t value, std::int32_t standard)
{
    NQL::BurnDiscUIPreferences preferences;
    preferences.mRecordVersion = kDiscRecordVersion;
    preferences.mCopies = value;
    preferences.mTVStandard = static_cast<NQL::TVStandardType>(standard);
    preferences.mDiscName = first;
    preferences.mBurner = second;
    preferences.mOutputFolder = third;
    preferences.mSpeed = 0;
    return NQL::ExportToDVDFromScript(preferences);
}

namespace documentmembers {

int RunApplyTemplate(DocumentLiveObject& document, ScriptArguments const& arguments, VlCore::Variant& result)
{
    // An empty argument leaves the result untouched and the code at success; only the error text
    // shows it. DocumentLiveObject::call resets that text before running a method, so it stays
    // readable until the next call other than "getErrorString".
    if (arguments.Text(0).empty() || arguments.Text(1).empty()) {
        document.SetErrorText(ScriptErrors::kInputPathEmpty);
        return kMemberSucceeded;
    }
    if (EngineIsCurrent())
        StoreText(result, document.ApplyDVDTemplate());
    return kMemberSucceeded;
}

int RunEncodeFromPreset(DocumentLiveObject& document, ScriptArguments const& arguments, VlCore::Variant& result)
{
    kelcore::UTF16String const preset = arguments.Text(0);
    kelcore::UTF16String const output = arguments.Path(1);
    bool const flag = arguments.Bool(2);
    // An empty preset and an output that is not accepted as a script file path share one message,
    // so the text does not tell which of the two was wrong.
    if (preset.empty() || !KVR::DOM::IsScriptFilePath(output)) {
        document.SetErrorText(ScriptErrors::kInputPathEmpty);
        return kMemberSucceeded;
    }
    if (EngineIsCurrent())
        StoreText(result, document.EncodeFromPreset(preset, output, flag));
    return kMemberSucceeded;
}

// Reads five arguments without counting them, because DocumentLiveObject::call has already
// answered a call with fewer.
int RunBurnDVD(DocumentLiveObject& document, ScriptArguments const& arguments, VlCore::Variant& result)
{
    kelcore::UTF16String const first = arguments.Text(0);
    kelcore::UTF16String const second = arguments.Text(1);
    kelcore::UTF16String const third = arguments.Text(2);
    std::int32_t const value = arguments.Integer(3);
    std::int32_t const standard = arguments.Integer(4);
    if (EngineIsCurrent())
        StoreText(result, document.ExportToDVD(first, second, third, value, standard));
    return kMemberSucceeded;
}

int RunArchiveProject(DocumentLiveObject&, ScriptArguments const& arguments, VlCore::Variant& result)
{
    kelcore::UTF16String const path = arguments.Path(0);
    bool const flag = arguments.Bool(1);
    // A relative folder would be made wherever the host happens to run: the archiver is not asked.
    if (!KVR::DOM::IsScriptFolderPath(path)) {
        // The refusal is stored as the result, where the archiver's own answer would be, and not
        // through SetErrorText.
        StoreText(result, kArchiveFolderNotValid);
        return kMemberSucceeded;
    }
    MK::IProjectSettingsRef const settings = LT::GetCurrentProjectSettings();
    // Missing settings make the video settings null as well, so the single test below covers both,
    // and settings can be used without another test when the handle is worked out.
    MK::IVideoSettingsRef const video = settings ? settings->GetVideoSettings() : MK::IVideoSettingsRef();
    if (!video) {
        // Without an open project there is nothing to archive; the archiver is not asked.
        StoreText(result, Translate(kNoProjectSettingsErrorKey));
        return kMemberSucceeded;
    }
    LT::ProjectManager::ProjectManagerOptions options;
    // The script's one flag decides two options: whether media are copied and whether previews are
    // included. The other options are the same for each script call.
    options.mCopyMedia = flag;
    options.mExcludeUnused = true;
    options.mIncludePreviews = flag;
    options.mIncludeConformedAudio = true;
    options.mHandleFrames = HandleFrames(video->GetFrameRate(), settings->GetTimeDisplay());
    options.mRenameMedia = true;
    options.mConvertTitles = false;
    options.mIncludeOffline = false;
    options.mTrimMedia = false;
    options.mPath = path;
    // ArchiveProject takes no arguments and works from the options set here, so this call has to
    // come first.
    NQL::SetArchiverOptions(options);
    StoreText(result, NQL::ArchiveProject());
    return kMemberSucceeded;
}

}  // namespace documentmembers
}  // namespace VN
