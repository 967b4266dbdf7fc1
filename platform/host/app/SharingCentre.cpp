/*
 * Plays the host's side of sharing: it keeps one state object that commands, view messages and the
 * LT functions all write to, and it ends exports with small text files. Start fills the state,
 * puts one listener on the views' stations and installs the command reactions. A device export
 * begins when a view says its preset selection is complete, an upload on its command, and a disc
 * as soon as that destination is set. Each then writes its file if one is due and broadcasts the
 * outcome to the test automation station, at a moment and with a success the state decides.
 */
#include "app/SharingCentre.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "base/EventLoop.h"
#include "base/HostLog.h"
#include "base/Reactions.h"
#include "hx/ShareMessages.h"
#include "kelcore/messaging/Station.h"
#include "kelcore/utility/StringConversion.h"
#include "kelmediatypes/FrameRate.h"
#include "kitvault/PresetCompiler.h"
#include "kitvault/PresetLibrary.h"
#include "lt/AutomationMessages.h"
#include "lt/ScriptActions/AutomationDataRepository.h"
#include "lt/ScriptActions/ExportRecords.h"
#include "lt/ScriptActions/TypeKeys.h"
#include "lt/ShareSelection.h"
#include "model/FileReplacer.h"
#include "model/HostModel.h"
#include "model/ProjectFile.h"
#include "model/TimelineEdits.h"
#include "tvn/ControlMessages.h"

namespace host {
namespace {

namespace actions = LT::ScriptActions;

constexpr std::int32_t kShareWorkspaceCommand = 13231;
// Command 3000 + n picks sub-destination n of the current destination, so the ten slots cover 3000
// to 3009 whether or not the destination has that many.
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
// The online view's list and its check box share this ID; ViewListener tells them apart by the
// type of the message.
constexpr std::int32_t kOnlineControl = 1;
constexpr std::uint64_t kDiscPreparationMilliseconds = 1000;
kelcore::UTF16String const kOnlinePreset = u"Web Small";

// Allocated once and never deleted, so it stays usable until the process ends. Start and Stop
// assign into this object instead of replacing it, which keeps references to it valid.
SharingCentre::State& TheState()
{
    static auto* state = new SharingCentre::State;
    return *state;
}

// Destinations as they stand after Start: all four views open, with sub-destinations only for
// devices and online. The order within a list matters, because the position is the index that the
// select commands and GetSubDestinationIndex use. The online entries have no resolutions or
// formats, so queries for those give empty lists.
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

// Sends the outcome before the completion notice, so whoever acts on the completion has already
// been sent the success flag and text.
void Report(bool success, kelcore::UTF16String const& text)
{
    LT::SetAutomationResultMessage result;
    result.mSuccess = success;
    result.mMessage = text;
    kelcore::messaging::BroadcastMessage(LT::kStation_TestAutomation, result);
    kelcore::messaging::BroadcastMessage(LT::kStation_TestAutomation, LT::SetAutomationOperationCompletedMessage());
}

// Fetches the record stored under the key as the wanted interface. The ref is empty when there is
// no repository, so callers test it before use.
template <class Record>
kelcore::classref::InterfaceRef<Record, kelcore::classref::Unknown> StoredRecord(kelcore::UTF16String const& key)
{
    actions::AutomationDataRepositoryRef const repository = actions::GetAutomationDataRepository();
    return repository ? kelcore::classref::QueryInterfaceRef<Record>(repository->GetItem(key))
                      : kelcore::classref::InterfaceRef<Record, kelcore::classref::Unknown>();
}

// Ends the export as the host is set up to: at once, later on the host clock, or never. The
// export made nothing when its file could not be written.
void FinishExport(std::string what, std::function<bool()> produce)
{
    // Both arguments are captured by value because a late finish runs after the caller has
    // returned. The failure flag is read when this runs, not when the export began; if it is set,
    // produce is skipped and no file is written.
    auto finish = [what, produce] {
        SharingCentre::State& state = TheState();
        bool const made = !state.reportFailure && produce();
        if (made)
            state.finished.push_back(what);
        Report(made, made ? u"" : u"export failed");
    };
    // The way of finishing and the delay are fixed here, when the export starts. With kNever
    // neither a file nor a result message appears.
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

std::string Text(kelcore::UTF16String const& text)
{
    return kelcore::utility::UTF16toStdString(text);
}

// Looks the active sequence up anew on each call, so a late export describes the sequence shown
// when it finishes. Null when no project is open.
model::Sequence const* ShownSequence()
{
    model::ProjectState const* const state = model::HostModel::Instance().Project();
    return state ? model::HostModel::Instance().FindSequence(state->project.activeSequence) : nullptr;
}

// Whole seconds of the shown sequence, rounded up.
std::int64_t SequenceSeconds()
{
    model::Sequence const* const sequence = ShownSequence();
    if (!sequence)
        return 0;
    std::int64_t const end = model::SequenceEnd(*model::HostModel::Instance().Project(), *sequence);
    // Adding one tick less than a second before the division rounds up: a single tick gives 1,
    // exactly 2 seconds stays 2, and an empty sequence stays 0.
    return (end + kelmediatypes::kTicksPerSecond - 1) / kelmediatypes::kTicksPerSecond;
}

// The stand-in for an exported movie: a small text naming the sequence and how it was made.
bool WriteExport(std::string const& path, std::vector<std::pair<std::string, std::string>> const& lines)
{
    model::Sequence const* const sequence = ShownSequence();
    // The path must be absolute. The empty test has to come before front(), which is undefined on
    // an empty string.
    if (!sequence || path.empty() || path.front() != '/')
        return false;
    std::string text = "sequence: " + Text(sequence->name) + "\n";
    for (auto const& [key, value] : lines)
        text += key + ": " + value + "\n";
    try {
        // A failed write ends here as a log record and a false result, so that FinishExport can
        // report it; the exception must not escape into the event loop or a message listener.
        model::FileReplacer::Replace(path, text);
    } catch (model::ProjectFileError const& error) {
        HostLog::Instance().Record("host::SharingCentre::Export", {path, error.what()});
        return false;
    }
    HostLog::Instance().Record("host::SharingCentre::Export", {path, "finished"});
    return true;
}

// Anything other than 3GP becomes mp4, including the empty text that stands for no valid format
// choice.
std::string FileExtensionOf(kelcore::UTF16String const& format)
{
    return format == u"3GP" ? "3gp" : "mp4";
}

// Runs on what the view was told earlier: the format, resolution and slider value must have
// arrived before the completed selection. Folder and file name come from the stored preferences,
// and without those the export fails at once, whatever the finish setting.
void StartDeviceExport()
{
    auto const preferences = StoredRecord<actions::ExportPreferences>(actions::typeExportPreferences);
    if (!preferences) {
        Report(false, u"no export preferences");
        return;
    }
    std::string const what
        = "devices " + Text(preferences->GetFirstText()) + " " + Text(preferences->GetSecondText());
    SharingCentre::State const& state = TheState();
    SharingCentre::SubDestination const* const sub = SharingCentre::CurrentSubDestination();
    // Selecting another destination or sub-destination leaves the old indices in place, so they
    // may not fit the new lists. Index 2, valid among the three formats of Mobile Phones, is past
    // the single one of Portable Players and gives empty text, as does the initial -1.
    auto pick = [](std::vector<kelcore::UTF16String> const& entries, std::int32_t index) {
        return index >= 0 && static_cast<std::size_t>(index) < entries.size() ? Text(entries[index]) : std::string();
    };
    std::string const format = sub ? pick(sub->formats, state.formatIndex) : std::string();
    // With "/out" and "clip" as the two texts, Mobile Phones and format index 0, this is
    // "/out/clip.3gp".
    std::string const path = Text(preferences->GetFirstText()) + "/" + Text(preferences->GetSecondText()) + "."
        + FileExtensionOf(kelcore::utility::UTF8to16(format));
    std::vector<std::pair<std::string, std::string>> const lines = {
        {"destination", sub ? Text(sub->name) : std::string()},
        {"resolution", sub ? pick(sub->resolutions, state.resolutionIndex) : std::string()},
        {"format", format},
        {"quality", std::to_string(static_cast<int>(state.sliderValue))},
    };
    // The path and the choices are frozen now, so later view messages don't alter a late export;
    // only the sequence is looked up at the end.
    FinishExport(what, [path, lines] { return WriteExport(path, lines); });
}

// The online destination renders with the library's web preset: its bitrate and the sequence's
// length give the file's size and duration.
void StartUpload()
{
    // The entry for the finished list takes the folder as it is now, while the body reads the
    // folder again when it runs.
    FinishExport("online " + Text(TheState().tempExportFolder), [] {
        model::Sequence const* const sequence = ShownSequence();
        // Without the folder the share was given there is nowhere to put the upload's file.
        if (!sequence || TheState().tempExportFolder.empty())
            return false;
        std::int64_t const seconds = SequenceSeconds();
        // Stays 0 when the preset or its bitrate entry is missing, and the size then reads "0 MB".
        double megabits = 0;
        if (Kitvault::DescriptionEntries const* const preset = PresetLibrary::Find(kOnlinePreset))
            for (auto const& [key, value] : *preset)
                if (key == u"Bitrate")
                    megabits = std::atof(Text(value).c_str());
        // Bitrate times seconds gives megabits, and 8 of them make a megabyte, rounded up: a
        // bitrate of 2 over 10 seconds is 20 / 8 = 2.5, so 3 MB.
        std::int64_t const megabytes = static_cast<std::int64_t>(std::ceil(megabits * static_cast<double>(seconds) / 8));
        char duration[32];
        // For 3725 seconds this gives 01:02:05. Hours are not wrapped at 24.
        std::snprintf(duration, sizeof duration, "%02lld:%02lld:%02lld", static_cast<long long>(seconds / 3600),
            static_cast<long long>(seconds / 60 % 60), static_cast<long long>(seconds % 60));
        std::string const path = Text(TheState().tempExportFolder) + "/" + Text(sequence->name) + ".mp4";
        if (!WriteExport(path, {{"preset", Text(kOnlinePreset)}, {"duration", duration}}))
            return false;
        // The size and duration are stored only once the file exists, and before FinishExport
        // broadcasts completion, so a script woken by it can read them. A missing record does not
        // fail the upload.
        if (auto const properties = StoredRecord<actions::BurnProperties>(actions::typeBurnProperties)) {
            properties->SetFileSize(kelcore::utility::UTF8to16(std::to_string(megabytes) + " MB"));
            properties->SetFileDuration(kelcore::utility::UTF8to16(duration));
        }
        return true;
    });
}

// Called by SetDestination, so the export preferences must be stored before the disc destination
// is set; without them nothing is scheduled or reported. It posts its own task instead of using
// FinishExport, because even kAtOnce waits a second here.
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
    // No disc drive here: a burn to a disc is only recorded; an image or a folder gets the
    // stand-in file at the path the text names.
    DiscPlan::BurnToType const burnTo = preferences->GetBurnTo();
    // Copied out of the record now, so changes to the preferences during the delay don't affect
    // this burn.
    std::string const target = Text(preferences->GetFirstText());
    std::string const file = burnTo == DiscPlan::kBurnTo_Folder ? target + "/disc.txt" : target;
    int const number = preferences->GetNumber();
    EventLoop::Instance().PostAfter(delay, [what, burnTo, target, file, number] {
        SharingCentre::State& state = TheState();
        bool made = !state.reportFailure;
        if (made && burnTo != DiscPlan::kBurnTo_Disc) {
            std::error_code error;
            // An existing folder is no error for this call, and only the last level of the path is
            // created. The error code is not examined; the write that follows decides the outcome.
            if (burnTo == DiscPlan::kBurnTo_Folder)
                std::filesystem::create_directory(target, error);
            made = WriteExport(file, {{"burn to", burnTo == DiscPlan::kBurnTo_Folder ? "folder" : "image"},
                                         {"set-up", std::to_string(number)}});
        }
        if (made)
            state.finished.push_back(what);
        Report(made, made ? u"" : u"burn failed");
    });
}

// Hears what a sharing view is told.
class ViewListener : public kelcore::messaging::Listener {
public:
    void ListenToMessage(kelcore::messaging::Message const& message) override
    {
        SharingCentre::State& state = TheState();
        using kelcore::messaging::MessageCast;
        // One listener serves all the stations, so a message is known only by its type and, where
        // it has one that matters, its control ID. Other messages and IDs are ignored.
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

// Lists every open destination view and every sub-destination, eight stations after Start. It is
// derived from the state, so Start and Stop get matching lists only while the destinations'
// stations are unchanged.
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
    // Must come first: the station list below is built from this state. The listener is added on
    // each call, so a second Start needs a Stop before it.
    TheState() = FreshState();
    ExportMachinery::Instance() = ExportMachinery();
    for (std::string const& station : Stations())
        kelcore::messaging::AddListener(station, &TheViewListener());
    Reactions::Instance().OnCommandEffect(kShareWorkspaceCommand, [] { TheState().shareWorkspace = true; });
    // Each reaction keeps its own slot number. A slot beyond the destination's list is stored all
    // the same, and CurrentSubDestination then returns null.
    for (std::int32_t slot = 0; slot < kSubDestinationSlots; ++slot)
        Reactions::Instance().OnCommandEffect(kSelectSubDestinationBase + slot, [slot] { TheState().subDestination = static_cast<std::size_t>(slot); });
    Reactions::Instance().OnCommandEffect(kDeviceExportDoneCommand, [] { TheState().shareWorkspace = false; });
    // A destination's view shows only in the share workspace.
    for (auto const& [command, view] : {std::pair {kShowComputerCommand, SharingCentre::View::kComputer},
             std::pair {kShowDevicesCommand, SharingCentre::View::kDevices},
             std::pair {kShowOnlineCommand, SharingCentre::View::kOnline}})
        Reactions::Instance().OnCommandAttempt(command, [view = view] {
            // Outside the share workspace the attempt returns false and the shown view stays as it
            // was.
            if (!TheState().shareWorkspace)
                return false;
            TheState().shownView = view;
            return true;
        });
    Reactions::Instance().OnCommandEffect(kStartUploadCommand, [] {
        // Set before the upload starts, because with kAtOnce the result is broadcast from within
        // StartUpload and a receiver should find the dialog open.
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
    // The listeners have to go before the state is reset, since an empty state yields no stations.
    // For the same reason this loop does nothing if the centre was never started.
    for (std::string const& station : Stations())
        kelcore::messaging::RemoveListener(station, &TheViewListener());
    TheState() = State();
    ExportMachinery::Instance() = ExportMachinery();
}

SharingCentre::State& SharingCentre::Current()
{
    return TheState();
}

// Null also covers a destination with no sub-destinations, such as the computer, where index 0 is
// already past the end. The pointer leads into the state and does not survive a Start or Stop.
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

// Goes back to the first sub-destination, because the old index belonged to another list. The disc
// has no start command of its own here: choosing it begins the preparation, and choosing it again
// begins another.
void SetDestination(ShareSelection::Destination destination)
{
    host::HostLog::Instance().Record("LT::SetDestination", {std::to_string(destination)});
    SharingCentre::State& state = SharingCentre::Current();
    state.destination = destination;
    state.subDestination = 0;
    if (destination == ShareSelection::kDestination_Disc)
        host::PrepareDisc();
}

// Leaves the station untouched when it returns false, which it does for an unknown destination, a
// closed view and a stopped centre.
bool GetDestinationStation(ShareSelection::Destination destination, kelcore::utility::ImmutableString& station)
{
    auto const found = SharingCentre::Current().destinations.find(destination);
    if (found == SharingCentre::Current().destinations.end() || !found->second.station)
        return false;
    station = kelcore::utility::ImmutableString(*found->second.station);
    return true;
}

// The result added to 3000 is the command that selects the entry: Portable Players is 1 among the
// devices, hence 3001. An unknown name gives -1.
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

// Searches only the current destination, so SetDestination has to come first. Without a match the
// caller's station keeps its value.
void GetSubDestinationStationId(kelcore::UTF16String const& name, kelcore::utility::ImmutableString& station)
{
    auto const found = SharingCentre::Current().destinations.find(SharingCentre::Current().destination);
    if (found == SharingCentre::Current().destinations.end())
        return;
    for (SharingCentre::SubDestination const& sub : found->second.subDestinations)
        if (sub.name == name)
            station = kelcore::utility::ImmutableString(sub.station);
}

// Replaces whatever the caller's list held, leaving it empty when no sub-destination is current.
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
