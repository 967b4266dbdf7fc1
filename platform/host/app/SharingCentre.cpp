#include "app/SharingCentre.h"

#include "base/EventLoop.h"
#include "base/HostLog.h"
#include "base/Reactions.h"
#include "hx/ShareMessages.h"
#include "kelcore/messaging/Station.h"
#include "kelcore/utility/StringConversion.h"
#include "kitvault/PresetCompiler.h"
#include "lt/AutomationMessages.h"
#include "lt/ScriptActions/AutomationDataRepository.h"
#include "lt/ScriptActions/ExportRecords.h"
#include "lt/ScriptActions/TypeKeys.h"
#include "lt/ShareSelection.h"
#include "tvn/ControlMessages.h"

namespace host {
namespace {

namespace actions = LT::ScriptActions;

constexpr std::int32_t kShareWorkspaceCommand = 13231;
constexpr std::int32_t kSelectSubDestinationBase = 3000;
constexpr std::int32_t kSubDestinationSlots = 10;
constexpr std::int32_t kShowComputerCommand = 2000;
constexpr std::int32_t kShowDevicesCommand = 2001;
constexpr std::int32_t kShowOnlineCommand = 2002;
constexpr std::int32_t kDeviceExportDoneCommand = 10000;
constexpr std::int32_t kStartUploadCommand = 1001;
constexpr std::int32_t kUploadDoneCommand = 16000;
constexpr std::int32_t kUploadCloseCommand = 16002;
constexpr std::int32_t kOnlineCloseCommand = 1000;
constexpr std::int32_t kFormatListControl = 11115;
constexpr std::int32_t kQualitySliderControl = 11116;
constexpr std::int32_t kOnlineControl = 1;
constexpr std::uint64_t kDiscPreparationMilliseconds = 1000;

SharingCentre::State& TheState()
{
    static auto* state = new SharingCentre::State;
    return *state;
}

SharingCentre::State FreshState()
{
    SharingCentre::State state;
    state.destinations[LT::ShareSelection::kDestination_Computer] = {std::string("hx.share.computer"), {}};
    state.destinations[LT::ShareSelection::kDestination_Devices] = {std::string("hx.share.devices"),
        {{u"Mobile Phones", "hx.share.devices.mobile", {u"176 X 144", u"320 X 240", u"640 X 480"},
             {u"3GP", u"MPEG-4", u"H.264"}},
            {u"Portable Players", "hx.share.devices.portable", {u"640 X 480", u"1280 X 720"}, {u"H.264"}}}};
    state.destinations[LT::ShareSelection::kDestination_Disc] = {std::string("hx.share.disc"), {}};
    state.destinations[LT::ShareSelection::kDestination_Online] = {std::string("hx.share.online"),
        {{u"Web", "hx.share.online.web", {}, {}}, {u"Test", "hx.share.online.test", {}, {}}}};
    return state;
}

void Report(bool success, kelcore::UTF16String const& text)
{
    LT::SetAutomationResultMessage result;
    result.mSuccess = success;
    result.mMessage = text;
    kelcore::messaging::BroadcastMessage(LT::kStation_TestAutomation, result);
    kelcore::messaging::BroadcastMessage(LT::kStation_TestAutomation, LT::SetAutomationOperationCompletedMessage());
}

template <class Record>
kelcore::classref::InterfaceRef<Record, kelcore::classref::Unknown> StoredRecord(kelcore::UTF16String const& key)
{
    actions::AutomationDataRepositoryRef const repository = actions::GetAutomationDataRepository();
    return repository ? kelcore::classref::QueryInterfaceRef<Record>(repository->GetItem(key))
                      : kelcore::classref::InterfaceRef<Record, kelcore::classref::Unknown>();
}

// Ends the export as the host is set up to: at once, later on the host clock, or never.
void FinishExport(std::string what, std::function<void()> produce)
{
    auto finish = [what, produce] {
        SharingCentre::State& state = TheState();
        if (!state.reportFailure) {
            produce();
            state.finished.push_back(what);
        }
        Report(!state.reportFailure, state.reportFailure ? u"export failed" : u"");
    };
    switch (TheState().finish) {
    case SharingCentre::Finish::kAtOnce:
        finish();
        break;
    case SharingCentre::Finish::kLate:
        EventLoop::Instance().PostAfter(TheState().lateMilliseconds, finish);
        break;
    case SharingCentre::Finish::kNever:
        break;
    }
}

void StartDeviceExport()
{
    auto const preferences = StoredRecord<actions::ExportPreferences>(actions::typeExportPreferences);
    if (!preferences) {
        Report(false, u"no export preferences");
        return;
    }
    std::string const what = "devices " + kelcore::utility::UTF16toStdString(preferences->GetFirstText()) + " "
        + kelcore::utility::UTF16toStdString(preferences->GetSecondText());
    FinishExport(what, [] {});
}

void StartUpload()
{
    FinishExport("online " + kelcore::utility::UTF16toStdString(TheState().tempExportFolder), [] {
        if (auto const properties = StoredRecord<actions::BurnProperties>(actions::typeBurnProperties)) {
            properties->SetFileSize(TheState().fileSize);
            properties->SetFileDuration(TheState().fileDuration);
        }
    });
}

void PrepareDisc()
{
    auto const preferences = StoredRecord<actions::ExportPreferences>(actions::typeExportPreferences);
    if (!preferences)
        return;
    std::string const what = "disc " + std::to_string(preferences->GetBurnTo()) + " "
        + kelcore::utility::UTF16toStdString(preferences->GetFirstText()) + " "
        + std::to_string(preferences->GetNumber());
    SharingCentre::Finish const finish = TheState().finish;
    if (finish == SharingCentre::Finish::kNever)
        return;
    // A disc is prepared while the dialog is shown; late means after the script stopped looking.
    std::uint64_t const delay
        = finish == SharingCentre::Finish::kAtOnce ? kDiscPreparationMilliseconds : TheState().lateMilliseconds;
    EventLoop::Instance().PostAfter(delay, [what] {
        SharingCentre::State& state = TheState();
        if (!state.reportFailure)
            state.finished.push_back(what);
        Report(!state.reportFailure, state.reportFailure ? u"burn failed" : u"");
    });
}

// Hears what a sharing view is told.
class ViewListener : public kelcore::messaging::Listener {
public:
    void ListenToMessage(kelcore::messaging::Message const& message) override
    {
        SharingCentre::State& state = TheState();
        using kelcore::messaging::MessageCast;
        if (auto const* item = MessageCast<HX::SelectListItem>(message)) {
            state.resolutionIndex = item->mIndex;
        } else if (auto const* selection = MessageCast<TVN::SelectionChangedMessage>(message)) {
            if (selection->mControlID == kFormatListControl)
                state.formatIndex = selection->mIndex;
            else if (selection->mControlID == kOnlineControl)
                state.onlineListIndex = selection->mIndex;
        } else if (auto const* slider = MessageCast<TVN::FloatSliderControlChangedMessage>(message)) {
            if (slider->mControlID == kQualitySliderControl)
                state.sliderValue = slider->mValue;
        } else if (auto const* box = MessageCast<TVN::CheckBoxControlChangedMessage>(message)) {
            if (box->mControlID == kOnlineControl)
                state.onlineCheckBox = box->mValue;
        } else if (auto const* save = MessageCast<HX::UpdateSaveParameters>(message)) {
            state.saveFirst = save->mFirst;
            state.saveSecond = save->mSecond;
        } else if (MessageCast<HX::PresetSelectionCompleted>(message)) {
            StartDeviceExport();
        }
    }
};

ViewListener& TheViewListener()
{
    static auto* listener = new ViewListener;
    return *listener;
}

std::vector<std::string> Stations()
{
    std::vector<std::string> stations;
    for (auto const& [id, destination] : TheState().destinations) {
        if (destination.station)
            stations.push_back(*destination.station);
        for (SharingCentre::SubDestination const& sub : destination.subDestinations)
            stations.push_back(sub.station);
    }
    return stations;
}


}  // namespace

void SharingCentre::Start()
{
    TheState() = FreshState();
    ExportMachinery::Instance() = ExportMachinery();
    for (std::string const& station : Stations())
        kelcore::messaging::AddListener(station, &TheViewListener());
    Reactions::Instance().OnCommandEffect(kShareWorkspaceCommand, [] { TheState().shareWorkspace = true; });
    for (std::int32_t slot = 0; slot < kSubDestinationSlots; ++slot)
        Reactions::Instance().OnCommandEffect(kSelectSubDestinationBase + slot, [slot] { TheState().subDestination = static_cast<std::size_t>(slot); });
    Reactions::Instance().OnCommandEffect(kDeviceExportDoneCommand, [] { TheState().shareWorkspace = false; });
    // A destination's view shows only in the share workspace.
    for (auto const& [command, view] : {std::pair {kShowComputerCommand, SharingCentre::View::kComputer},
             std::pair {kShowDevicesCommand, SharingCentre::View::kDevices},
             std::pair {kShowOnlineCommand, SharingCentre::View::kOnline}})
        Reactions::Instance().OnCommandAttempt(command, [view = view] {
            if (!TheState().shareWorkspace)
                return false;
            TheState().shownView = view;
            return true;
        });
    Reactions::Instance().OnCommandEffect(kStartUploadCommand, [] {
        TheState().uploadDialog = true;
        StartUpload();
    });
    // The upload dialog's done button and close box, then the online view's close.
    Reactions::Instance().OnCommandAttempt(kUploadDoneCommand, [] { return TheState().uploadDialog; });
    Reactions::Instance().OnCommandEffect(kUploadCloseCommand, [] { TheState().uploadDialog = false; });
    Reactions::Instance().OnCommandEffect(kOnlineCloseCommand, [] {
        TheState().uploadDialog = false;
        TheState().shownView = SharingCentre::View::kNone;
        TheState().shareWorkspace = false;
    });
}

void SharingCentre::Stop()
{
    for (std::string const& station : Stations())
        kelcore::messaging::RemoveListener(station, &TheViewListener());
    TheState() = State();
    ExportMachinery::Instance() = ExportMachinery();
}

SharingCentre::State& SharingCentre::Current()
{
    return TheState();
}

SharingCentre::SubDestination const* SharingCentre::CurrentSubDestination()
{
    auto const found = TheState().destinations.find(TheState().destination);
    if (found == TheState().destinations.end() || TheState().subDestination >= found->second.subDestinations.size())
        return nullptr;
    return &found->second.subDestinations[TheState().subDestination];
}

}  // namespace host

namespace LT {

using host::SharingCentre;

void SetDestination(ShareSelection::Destination destination)
{
    host::HostLog::Instance().Record("LT::SetDestination", {std::to_string(destination)});
    SharingCentre::State& state = SharingCentre::Current();
    state.destination = destination;
    state.subDestination = 0;
    if (destination == ShareSelection::kDestination_Disc)
        host::PrepareDisc();
}

bool GetDestinationStation(ShareSelection::Destination destination, kelcore::utility::ImmutableString& station)
{
    auto const found = SharingCentre::Current().destinations.find(destination);
    if (found == SharingCentre::Current().destinations.end() || !found->second.station)
        return false;
    station = kelcore::utility::ImmutableString(*found->second.station);
    return true;
}

int GetSubDestinationIndex(ShareSelection::Destination destination, kelcore::UTF16String const& name)
{
    auto const found = SharingCentre::Current().destinations.find(destination);
    if (found == SharingCentre::Current().destinations.end())
        return -1;
    std::vector<SharingCentre::SubDestination> const& subs = found->second.subDestinations;
    for (std::size_t i = 0; i < subs.size(); ++i)
        if (subs[i].name == name)
            return static_cast<int>(i);
    return -1;
}

void GetSubDestinationStationId(kelcore::UTF16String const& name, kelcore::utility::ImmutableString& station)
{
    auto const found = SharingCentre::Current().destinations.find(SharingCentre::Current().destination);
    if (found == SharingCentre::Current().destinations.end())
        return;
    for (SharingCentre::SubDestination const& sub : found->second.subDestinations)
        if (sub.name == name)
            station = kelcore::utility::ImmutableString(sub.station);
}

void GetSubDestinationSupportedResolutions(std::vector<kelcore::UTF16String>& resolutions)
{
    SharingCentre::SubDestination const* const sub = SharingCentre::CurrentSubDestination();
    resolutions = sub ? sub->resolutions : std::vector<kelcore::UTF16String>();
}

void GetSubDestinationSupportedFormats(std::vector<kelcore::UTF16String>& formats)
{
    SharingCentre::SubDestination const* const sub = SharingCentre::CurrentSubDestination();
    formats = sub ? sub->formats : std::vector<kelcore::UTF16String>();
}

void SetTempExportFolder(kelcore::UTF16String const& folder)
{
    host::HostLog::Instance().Record("LT::SetTempExportFolder", {kelcore::utility::UTF16toStdString(folder)});
    SharingCentre::Current().tempExportFolder = folder;
}

}  // namespace LT
