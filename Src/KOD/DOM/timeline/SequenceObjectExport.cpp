// The sequence's export and share: through a preset of the host's library, or through the
// sharing centre to devices, a disc or online. The host does the work; these members set it up,
// drive its views and wait for its report.
#include <string>
#include <vector>

#include "DOM/project/AutomationResult.h"
#include "DOM/project/PresetDescription.h"
#include "DOM/timeline/ExportWait.h"
#include "DOM/ScriptFilePath.h"
#include "DOM/timeline/SequenceObject.h"
#include "WaitForTime.h"
#include "hx/ShareMessages.h"
#include "kelcore/classref/NullInterfaceException.h"
#include "kelcore/messaging/Station.h"
#include "kitvault/PresetCompiler.h"
#include "lt/ScriptActions/AutomationDataRepository.h"
#include "lt/ScriptActions/ExportRecords.h"
#include "lt/ScriptActions/TypeKeys.h"
#include "lt/ShareSelection.h"
#include "nql/RenderProgressDlg.h"
#include "qpv/Stations.h"
#include "tvn/AutomationMessages.h"
#include "tvn/Commander.h"
#include "tvn/ControlMessages.h"

namespace KVR::DOM {
namespace {

namespace actions = LT::ScriptActions;
using LT::ShareSelection::Destination;

// PostToTarget sends these command numbers without naming a receiver, so which view acts on one
// depends on the commander that is the target at that moment.
constexpr std::int32_t kShareWorkspaceCommand = 13231;
constexpr std::int32_t kShowComputerCommand = 2000;
constexpr std::int32_t kShowDevicesCommand = 2001;
constexpr std::int32_t kShowOnlineCommand = 2002;
// The index of a sub-destination is added to this base: index 2 is posted as 3002. Index 0 is not
// posted, see SelectSubDestination.
constexpr std::int32_t kSelectSubDestinationBase = 3000;
constexpr std::int32_t kDeviceExportDoneCommand = 10000;
constexpr std::int32_t kStartUploadCommand = 1001;
constexpr std::int32_t kUploadDoneCommand = 16000;
constexpr std::int32_t kUploadCloseCommand = 16002;
constexpr std::int32_t kOnlineCloseCommand = 1000;
constexpr std::int32_t kFormatListControl = 11115;
constexpr std::int32_t kQualitySliderControl = 11116;
// The list and the check box of the online view both go by this number; the type of the message
// tells them apart.
constexpr std::int32_t kOnlineControl = 1;
constexpr std::int32_t kOnlineListIndex = 1;
constexpr int kNoSubDestination = -1;
constexpr std::int32_t kBatchFlags = 0;
constexpr std::int32_t kLoadFlags = 0;
// ExportToDisc waits this long twice, so about four seconds in all.
constexpr unsigned int kDiscWaitMilliseconds = 2000;
// A share the host has not finished within this time counts as failed.
constexpr unsigned int kShareWaitLimitMilliseconds = 60 * 60 * 1000;
// Written without the dot and compared exactly, so a preset whose extension is "JPG" renders under
// the progress dialog instead.
kelcore::UTF16String const kJpegExtension = u"jpg";
kelcore::UTF16String const kOnlineSubDestination = u"Test";
// The blanks and the capital X are part of the text that is looked up: 1280 and 720 become "1280 X
// 720". With any other spelling the lookup falls back to entry 0.
kelcore::UTF16String const kResolutionSeparator = u" X ";

// The target is asked for at every call, because an earlier command or broadcast may have changed
// it. False means that there is no target or that it refused the command; callers can't tell the
// two apart.
bool PostToTarget(std::int32_t command)
{
    TVN::Commander* const target = TVN::Commander::GetTarget();
    return target && target->PostCommand(TVN::Command(command));
}

kelcore::UTF16String DecimalText(unsigned int value)
{
    // The digits are plain ASCII, so widening them one by one gives correct UTF-16.
    std::string const digits = std::to_string(value);
    return kelcore::UTF16String(digits.begin(), digits.end());
}

// The first entry equal to the text; entry 0 when none is.
std::int32_t IndexOrFirst(std::vector<kelcore::UTF16String> const& entries, kelcore::UTF16String const& text)
{
    // With duplicates the lowest index wins.
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (entries[i] == text)
            return static_cast<std::int32_t>(i);
    // An empty list ends here too. The caller gets no sign of a miss: an unknown format simply
    // selects the first one.
    return 0;
}

// Throwing here lets the callers use the reference unchecked, and ShareRecordsCleanup relies on
// that in its destructor.
actions::AutomationDataRepositoryRef RepositoryOrThrow()
{
    actions::AutomationDataRepositoryRef repository = actions::GetAutomationDataRepository();
    if (!repository)
        throw kelcore::classref::NullInterfaceException();
    return repository;
}

// Both share records go on every way out of an export, also when the call throws.
class ShareRecordsCleanup {
public:
    // The repository must not be null, as the destructor calls it without a test. Make the guard
    // before the first record is stored, so that no return or exception can come between the two.
    explicit ShareRecordsCleanup(actions::AutomationDataRepositoryRef repository) : mRepository(std::move(repository))
    {
    }
    ~ShareRecordsCleanup()
    {
        // Both keys are deleted whichever export ran, also after those that stored just the
        // preferences themselves.
        mRepository->DeleteItem(actions::typeExportPreferences);
        mRepository->DeleteItem(actions::typeBurnProperties);
    }
    ShareRecordsCleanup(ShareRecordsCleanup const&) = delete;
    ShareRecordsCleanup& operator=(ShareRecordsCleanup const&) = delete;

private:
    // A reference of its own keeps the repository usable until the destructor has run.
    actions::AutomationDataRepositoryRef const mRepository;
};

// The repository holds its own reference; the caller keeps the one it made the record with.
template <class Record>
kelcore::classref::InterfaceRef<Record> Store(
    actions::AutomationDataRepositoryRef const& repository, kelcore::UTF16String const& key, Record* record)
{
    // ExportToOnline passes a record fresh from new that nobody owns yet, so the reference is
    // taken before the record goes to the repository. The returned reference keeps the record
    // alive even if its key is deleted or replaced meanwhile.
    kelcore::classref::InterfaceRef<Record> const kept(record);
    repository->AddItem(key, actions::AutomationDataRef(record));
    return kept;
}

// Stations looked up at run time come as ImmutableString, while the messaging call is given a
// std::string; this joins the two.
void Broadcast(kelcore::utility::ImmutableString const& station, kelcore::messaging::Message const& message)
{
    kelcore::messaging::BroadcastMessage(station.ToStdString(), message);
}

}  // namespace

// Brings up the share workspace and then the page of the destination. True needs both commands to
// be taken. The second is posted to the target as it stands after the first.
bool SequenceObject::SwitchToShareWorkSpace(LT::ShareSelection::Destination destination)
{
    // This has to precede the post below, which goes to whichever commander is the target by then.
    kelcore::messaging::BroadcastMessage(QPV::kStation_Workspace, TVN::AutomationSetTargetWorkspaceManager());
    // The answer is kept rather than returned at once: the destination is recorded even when the
    // workspace command is refused.
    bool const switched = PostToTarget(kShareWorkspaceCommand);
    LT::SetDestination(destination);
    if (!switched)
        return false;
    // The disc destination has no page command here and ends in the default, so the result is
    // false although the workspace was switched. ExportToDisc therefore can't use this method's
    // answer.
    switch (destination) {
    case LT::ShareSelection::kDestination_Computer:
        return PostToTarget(kShowComputerCommand);
    case LT::ShareSelection::kDestination_Devices:
        return PostToTarget(kShowDevicesCommand);
    case LT::ShareSelection::kDestination_Online:
        return PostToTarget(kShowOnlineCommand);
    default:
        return false;
    }
}

// Expects the destination's page to be up, so call it after SwitchToShareWorkSpace has returned
// true; both callers chain the two with a short-circuit.
bool SequenceObject::SelectSubDestination(LT::ShareSelection::Destination destination, kelcore::UTF16String const& name)
{
    int const index = LT::GetSubDestinationIndex(destination, name);
    // The first sub-destination is shown already; a negative index names none.
    if (index <= 0)
        return index == 0;
    kelcore::utility::ImmutableString station;
    // The station's text is not used afterwards; the lookup just has to succeed before the command
    // is posted.
    if (!LT::GetDestinationStation(destination, station))
        return false;
    // For index 2 this posts 3002.
    return PostToTarget(kSelectSubDestinationBase + index);
}

// The output path with the preset's extension; a path that ends in it already keeps it as it is,
// so "web.mp4" is not written as "web.mp4.mp4". Compared exactly, as the extension is elsewhere.
namespace {

UTF16String WithExtension(UTF16String const& output, UTF16String const& extension)
{
    // The dot belongs to the comparison, so "webmp4" does not count as ending in "mp4" and becomes
    // "webmp4.mp4".
    UTF16String const ending = u"." + extension;
    // The size test must come before the subtraction, which would wrap around for a path shorter
    // than the ending. "web.mp4" has 7 units and the ending 4, so the comparison starts at unit 3.
    // A bare ".mp4" is not longer than the ending and becomes ".mp4.mp4"; "web.MP4" becomes
    // "web.MP4.mp4".
    bool const ends = !extension.empty() && output.size() > ending.size()
        && output.compare(output.size() - ending.size(), ending.size(), ending) == 0;
    return ends ? output : output + ending;
}

}  // namespace

// Goes from path to preset item, compiler and batch operation, and gives false at the first of
// them that fails. Unlike the share exports it uses neither the repository nor the automation
// result: the answer is that of the operation or of its dialog.
bool SequenceObject::ExportFromPreset(
    kelcore::UTF16String const& preset, KVR::Engine::WholeText const& wholeOutput, bool compile)
{
    // Every unit the script gave: a NUL is refused, not cut at (it would name another file).
    UTF16String const& output = wholeOutput.text;
    // The path is checked before any preset is loaded, so a refused path costs nothing and leaves
    // nothing behind.
    if (!IsScriptFilePath(output))
        return false;
    Kitvault::IPresetLoaderRef const loader = Kitvault::GetPresetLoader();
    if (!loader)
        return false;
    Kitvault::IPresetItemRef const item = loader->LoadPreset(preset, kLoadFlags);
    if (!item)
        return false;
    Kitvault::IPresetCompilerRef const compiler = Kitvault::GetPresetCompiler(item, true);
    if (!compiler)
        return false;
    // The extension comes from the preset, not from the script: "web" with an mp4 preset is
    // written to "web.mp4".
    YRL::IBatchOperationRef const operation
        = compiler->CreateBatchOperation(WithExtension(output, item->GetFileExtension()), compile, kBatchFlags);
    if (!operation)
        return false;
    // A still image is written at once; anything else renders under the progress dialog.
    if (item->GetFileExtension() == kJpegExtension)
        return operation->Run();
    return NQL::RenderProgressDlg::DoRenderProgressDlg(operation);
}

// Stores the save settings, opens the devices page, sends the choices to the views as if their
// controls had been used, and then blocks until the host reports completion or the time limit
// passes.
bool SequenceObject::ExportToDevices(kelcore::UTF16String const& name, unsigned int const& width,
    unsigned int const& height, kelcore::UTF16String const& format, unsigned int const& quality,
    kelcore::UTF16String const& saveFirst, kelcore::UTF16String const& saveSecond)
{
    // Clearing this any later, after the messages, would lose an early completion, and the wait
    // would then run to its full limit.
    ResetAutomationOperationComplete();
    // Without this a failure left by an earlier operation would end the export at the first check
    // of the result.
    ResetAutomationResult();
    actions::AutomationDataRepositoryRef const repository = RepositoryOrThrow();
    // Stands before the first Store, so the early returns below remove the record as well.
    ShareRecordsCleanup const cleanup(repository);
    kelcore::classref::InterfaceRef<actions::ExportPreferences> const preferences(new actions::ExportPreferences);
    preferences->SetUpExportPreferences(saveFirst, saveSecond, false);
    // Stored before the workspace is switched, so that the record is already there while the views
    // handle the commands.
    Store(repository, actions::typeExportPreferences, preferences.Get());

    if (!SwitchToShareWorkSpace(LT::ShareSelection::kDestination_Devices)
        || !SelectSubDestination(LT::ShareSelection::kDestination_Devices, name))
        return false;
    kelcore::utility::ImmutableString station;
    LT::GetSubDestinationStationId(name, station);

    std::vector<kelcore::UTF16String> resolutions;
    LT::GetSubDestinationSupportedResolutions(resolutions);
    HX::SelectListItem resolution;
    // A size the device does not list selects its first resolution; the export goes on with that.
    resolution.mIndex = IndexOrFirst(resolutions, DecimalText(width) + kResolutionSeparator + DecimalText(height));
    Broadcast(station, resolution);

    std::vector<kelcore::UTF16String> formats;
    LT::GetSubDestinationSupportedFormats(formats);
    TVN::SelectionChangedMessage formatChoice;
    formatChoice.mControlID = kFormatListControl;
    formatChoice.mIndex = IndexOrFirst(formats, format);
    Broadcast(station, formatChoice);
    TVN::FloatSliderControlChangedMessage slider;
    // The slider message carries a float, which holds whole numbers exactly up to 16777216.
    slider.mValue = static_cast<float>(quality);
    slider.mControlID = kQualitySliderControl;
    Broadcast(station, slider);

    kelcore::utility::ImmutableString destination;
    if (LT::GetDestinationStation(LT::ShareSelection::kDestination_Devices, destination)) {
        // The save parameters go first: the next message announces that the selection is complete.
        Broadcast(destination, HX::UpdateSaveParameters(saveFirst, saveSecond));
        Broadcast(destination, HX::PresetSelectionCompleted());
    }
    // A failure reported while the messages were handled ends the call here instead of after a
    // wait of up to an hour.
    if (!GetAutomationResult().ok)
        return false;
    // The flag was cleared at the start: a completion the host reported while it handled the
    // messages above counts.
    if (!WaitForOperationComplete(kShareWaitLimitMilliseconds) || !GetAutomationResult().ok)
        return false;
    // Posted after a successful export alone. Whether it is taken does not change the result.
    PostToTarget(kDeviceExportDoneCommand);
    return true;
}

// The outcome is the automation result as it stands after two fixed waits. The completion flag is
// not consulted, so true does not mean that a disc is finished.
bool SequenceObject::ExportToDisc(kelcore::UTF16String const&, unsigned int const&, unsigned int const&,
    unsigned int const& number, unsigned int const& burnTo, kelcore::UTF16String const&,
    kelcore::UTF16String const& text)
{
    ResetAutomationOperationComplete();
    ResetAutomationResult();
    actions::AutomationDataRepositoryRef const repository = RepositoryOrThrow();
    ShareRecordsCleanup const cleanup(repository);
    kelcore::classref::InterfaceRef<actions::ExportPreferences> const preferences(new actions::ExportPreferences);
    preferences->SetUpExportPreferences(
        static_cast<DiscPlan::BurnToType>(burnTo), text, static_cast<int>(number), false);
    Store(repository, actions::typeExportPreferences, preferences.Get());

    // The same broadcast, command and destination as in SwitchToShareWorkSpace, spelled out
    // because that method answers false for a disc.
    kelcore::messaging::BroadcastMessage(QPV::kStation_Workspace, TVN::AutomationSetTargetWorkspaceManager());
    PostToTarget(kShareWorkspaceCommand);
    LT::SetDestination(LT::ShareSelection::kDestination_Disc);
    KVR::UTIL::WaitForTime(kDiscWaitMilliseconds);
    KVR::UTIL::WaitForTime(kDiscWaitMilliseconds);
    // Read before the cleanup guard runs, as the return value is worked out before the locals are
    // destroyed.
    return GetAutomationResult().ok;
}

// Sets up the online page, uploads, closes the views and composes the text for
// GetOnlineShareProperties. That text is composed for a failed upload too, so the return value
// alone tells whether the share succeeded.
bool SequenceObject::ExportToOnline(
    KVR::Engine::WholeText const& wholeFolder, kelcore::UTF16String const& preset, bool checkBox)
{
    // Every unit the script gave: a NUL is refused, not cut at (it would name another file).
    UTF16String const& folder = wholeFolder.text;
    // Checked before anything is reset or switched, so a refused folder leaves the earlier result
    // and share text as they were.
    if (!IsScriptFolderPath(folder))
        return false;
    ResetAutomationResult();
    if (!SwitchToShareWorkSpace(LT::ShareSelection::kDestination_Online)
        || !SelectSubDestination(LT::ShareSelection::kDestination_Online, kOnlineSubDestination))
        return false;
    actions::AutomationDataRepositoryRef const repository = RepositoryOrThrow();
    ShareRecordsCleanup const cleanup(repository);
    // The local references keep both records alive to the end of the method, whatever happens to
    // their keys in the meantime.
    auto const preferences = Store(repository, actions::typeExportPreferences, new actions::ExportPreferences);
    auto const burnProperties = Store(repository, actions::typeBurnProperties, new actions::BurnProperties);

    kelcore::utility::ImmutableString station;
    LT::GetSubDestinationStationId(kOnlineSubDestination, station);
    TVN::SelectionChangedMessage list;
    list.mControlID = kOnlineControl;
    list.mIndex = kOnlineListIndex;
    Broadcast(station, list);
    TVN::CheckBoxControlChangedMessage box;
    box.mValue = checkBox;
    box.mControlID = kOnlineControl;
    Broadcast(station, box);

    // A failed set-up closes the online view and clears the share text, so that the text of an
    // earlier share is not taken for this one's.
    if (!GetAutomationResult().ok) {
        PostToTarget(kOnlineCloseCommand);
        mOnlineShareProperties.clear();
        return false;
    }
    // Must be set before the upload command is posted.
    LT::SetTempExportFolder(folder);
    // Cleared right before the upload starts, so a completion reported during the set-up does not
    // pass for the end of the upload.
    ResetAutomationOperationComplete();
    bool shared = false;
    // If the command is refused or a failure is reported at once, the wait is skipped and shared
    // stays false.
    if (PostToTarget(kStartUploadCommand) && GetAutomationResult().ok) {
        // A failure the host reports while it uploads is a failed share, whatever 16000 answers.
        if (WaitForOperationComplete(kShareWaitLimitMilliseconds) && GetAutomationResult().ok)
            shared = PostToTarget(kUploadDoneCommand);
    }
    // Both closing commands are posted after a failed upload as well, so that the views don't stay
    // open; their answers don't count.
    PostToTarget(kUploadCloseCommand);
    PostToTarget(kOnlineCloseCommand);

    // This comes first because the burn text is appended to the same member below.
    GetPresetDescription(preset, mOnlineShareProperties);
    kelcore::UTF16String produced;
    // Read through the key rather than the local reference, so a record put in its place under
    // that key would be the one used. The cleanup guard has not run yet, so the key is still there
    // unless the host removed it.
    auto const readBack = kelcore::classref::QueryInterfaceRef<actions::BurnProperties>(
        repository->GetItem(actions::typeBurnProperties));
    if (readBack)
        readBack->GetBurnProperties(produced);
    // The comma is added even when nothing was produced: a description "A" with an empty burn text
    // gives "A,".
    mOnlineShareProperties += u"," + produced;
    return shared;
}

kelcore::UTF16String SequenceObject::GetWebDVDBurnProperties() const
{
    return mWebDVDBurnProperties;
}

kelcore::UTF16String SequenceObject::GetMobileBurnProperties() const
{
    return mMobileBurnProperties;
}

kelcore::UTF16String SequenceObject::GetPCBurnProperties() const
{
    return mPCBurnProperties;
}

// Holds the text composed by the last ExportToOnline that reached its upload, and is empty after
// one whose set-up failed.
kelcore::UTF16String SequenceObject::GetOnlineShareProperties() const
{
    return mOnlineShareProperties;
}

}  // namespace KVR::DOM
