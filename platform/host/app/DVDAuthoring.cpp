/*
 * Puts DVD markers on the active sequence, removes its template and tracks a small preview state,
 * in answer to commands and broadcast messages. The NQL functions only store dialog presets; a
 * later command copies them and changes the sequence through EditDVD, the one way by which this
 * code alters the model. Presets, preview and creation mode sit in one process-wide record that
 * Start and Stop both reset.
 */
#include "app/DVDAuthoring.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <memory>

#include "base/HostLog.h"
#include "base/Reactions.h"
#include "kelcore/messaging/Station.h"
#include "kelcore/utility/StringConversion.h"
#include "lt/AutomationMessages.h"
#include "lt/DVDMessages.h"
#include "lt/ObjectTracking.h"
#include "model/HostModel.h"
#include "model/TimelineEdits.h"
#include "nql/DVDDialogs.h"

namespace host {
namespace {

// The marker dialogs' commands, 'AGDM' and 'StDM'.
constexpr std::int32_t kAutoDVDMarkersCommand = 0x4147444D;
constexpr std::int32_t kDVDMarkerCommand = 0x5374444D;
// What the DVD layout panel's handler does with command 3.
constexpr std::int32_t kRemoveTemplateCommand = 3;
// The mode of the enable-preview message that opens the preview.
constexpr std::int32_t kPreviewModeOpen = 4;
constexpr std::int32_t kPlayPauseButton = 0x4151;
constexpr std::int32_t kFullScreenButton = 0x415E;
constexpr std::int32_t kExitButton = 0x4160;
constexpr std::int64_t kTicksPerSecond = 254016000000;

struct Authoring {
    DVDAuthoring::MarkerDialogPresets presets;
    DVDPreview preview;
    std::int32_t creationMode = 1;
};

Authoring& TheAuthoring()
{
    static auto* authoring = new Authoring;
    return *authoring;
}

// The holder is never freed, but the handler in it is: Start creates it and Stop destroys it.
std::unique_ptr<NQL::Handler>& LayoutHandler()
{
    static auto* handler = new std::unique_ptr<NQL::Handler>;
    return *handler;
}

// Null when no project is open or its active sequence is not found, so callers must test it.
model::Sequence const* ActiveSequence()
{
    model::HostModel const& hostModel = model::HostModel::Instance();
    model::ProjectState const* const state = hostModel.Project();
    return state ? hostModel.FindSequence(state->project.activeSequence) : nullptr;
}

// The marker dialog's markers from the playhead's sequence start on, the dialog's spacing apart.
bool GenerateMarkers()
{
    model::Sequence const* const sequence = ActiveSequence();
    if (!sequence)
        return false;
    DVDAuthoring::MarkerDialogPresets const presets = TheAuthoring().presets;
    // Project() can be dereferenced here because ActiveSequence returns a sequence only when a
    // project is open.
    std::int64_t const end = model::SequenceEnd(*model::HostModel::Instance().Project(), *sequence);
    // Negative spacing counts as zero. The seconds are widened before the multiplication, as a
    // single second in ticks already exceeds 32 bits.
    std::int64_t const spacing = std::int64_t {std::max(presets.spacingSeconds, 0)} * kTicksPerSecond;
    return DVDAuthoring::EditDVD(sequence->id, [&](SequenceDVD& dvd) {
        if (presets.replace)
            dvd.markers.clear();
        std::size_t made = 0;
        // With 10 seconds of spacing and an end at 25, markers fall at 0, 10 and 20; a maximum of
        // 2 stops after 10, and a maximum of 0 or less sets no limit. The made == 0 part gives an
        // empty sequence its one marker at 0.
        for (std::int64_t time = 0; time < end || made == 0; time += spacing) {
            if (presets.maximum > 0 && made == static_cast<std::size_t>(presets.maximum))
                break;
            DVDMarker marker;
            marker.time = time;
            dvd.markers.push_back(marker);
            ++made;
            // With zero spacing time would not advance and the loop could run without end, so one
            // marker is all.
            if (spacing == 0)
                break;
        }
        // At least one marker has been added by now, so this is a change in every case.
        return true;
    });
}

// A value no project file holds is refused rather than kept.
bool AddMarkerAtPlayhead()
{
    model::Sequence const* const sequence = ActiveSequence();
    DVDAuthoring::MarkerDialogPresets const presets = TheAuthoring().presets;
    if (!sequence || !std::isfinite(presets.value))
        return false;
    DVDMarker const marker {sequence->playerPosition, presets.kind, presets.flag, presets.name, presets.value};
    return DVDAuthoring::EditDVD(sequence->id, [&marker](SequenceDVD& dvd) {
        dvd.markers.push_back(marker);
        return true;
    });
}

void RemoveTemplate()
{
    if (model::Sequence const* const sequence = ActiveSequence())
        DVDAuthoring::EditDVD(sequence->id, [](SequenceDVD& dvd) {
            // Noted before the clearing, so that a sequence without a template reports no change.
            bool const had = !dvd.templateName.empty() || !dvd.templateCategory.empty();
            dvd.templateName.clear();
            dvd.templateCategory.clear();
            return had;
        });
}

// The preview opens on its message and reports each button it handles as completed.
class PreviewListener : public kelcore::messaging::Listener {
public:
    // One listener serves both stations and tells the messages apart by cast. Buttons count only
    // while the preview is open; before that they are neither recorded nor answered.
    void ListenToMessage(kelcore::messaging::Message const& message) override
    {
        DVDPreview& preview = TheAuthoring().preview;
        if (auto const* enable = kelcore::messaging::MessageCast<LT::AutomationEnableDVDPreview>(message)) {
            HostLog::Instance().Record("DVD preview enable", {std::to_string(enable->mMode)});
            // Opening also stops play and leaves full screen, even if the preview was open
            // already. Other modes are recorded but change nothing.
            if (enable->mMode == kPreviewModeOpen)
                preview = DVDPreview {true, false, false};
            return;
        }
        auto const* button = kelcore::messaging::MessageCast<LT::AutomationRemoteDVDViewButtonMessage>(message);
        if (!button || !preview.open)
            return;
        HostLog::Instance().Record("DVD preview button", {std::to_string(button->mButtonID)});
        switch (button->mButtonID) {
        case kPlayPauseButton:
            preview.playing = !preview.playing;
            break;
        case kFullScreenButton:
            preview.fullScreen = !preview.fullScreen;
            break;
        case kExitButton:
            // Clears open as well, so later buttons are ignored until the next opening message.
            // The exit itself is still reported as completed.
            preview = DVDPreview();
            break;
        default:
            // Returns instead of breaking, so an unknown button is recorded but not reported as
            // completed.
            return;
        }
        kelcore::messaging::BroadcastMessage(LT::kStation_TestAutomation, LT::SetAutomationOperationCompletedMessage());
    }
};

PreviewListener& ThePreviewListener()
{
    static auto* listener = new PreviewListener;
    return *listener;
}


}  // namespace

void DVDAuthoring::Start()
{
    // Assigned in place, so references handed out earlier stay valid but now show the defaults.
    TheAuthoring() = Authoring();
    RegisterDVDClasses();
    LayoutHandler() = std::make_unique<NQL::Handler>(NQL::kDVDLayoutHandlerID, "DVD layout");
    kelcore::messaging::AddListener(LT::kStation_SequenceActivation, &ThePreviewListener());
    kelcore::messaging::AddListener(MK::kDVDLayoutStation, &ThePreviewListener());
    Reactions::Instance().OnCommandAttempt(kAutoDVDMarkersCommand, &GenerateMarkers);
    Reactions::Instance().OnCommandAttempt(kDVDMarkerCommand, &AddMarkerAtPlayhead);
    Reactions::Instance().OnCommandEffect(kRemoveTemplateCommand, &RemoveTemplate);
}

// The listeners go first, so no message reaches them while the handler, the classes and the state
// are taken down.
void DVDAuthoring::Stop()
{
    kelcore::messaging::RemoveListener(MK::kDVDLayoutStation, &ThePreviewListener());
    kelcore::messaging::RemoveListener(LT::kStation_SequenceActivation, &ThePreviewListener());
    LayoutHandler().reset();
    UnregisterDVDClasses();
    TheAuthoring() = Authoring();
}

SequenceDVD const* DVDAuthoring::DVDOf(model::EntryId sequence)
{
    model::Sequence const* const found = model::HostModel::Instance().FindSequence(sequence);
    return found ? &found->dvd : nullptr;
}

bool DVDAuthoring::EditDVD(model::EntryId sequence, std::function<bool(SequenceDVD&)> const& change)
{
    model::HostModel& hostModel = model::HostModel::Instance();
    // Must come before the edit: at() in the closure throws for an unknown id.
    if (!hostModel.FindSequence(sequence))
        return false;
    return hostModel.Edit([&](model::ProjectState& state) { return change(state.sequences.at(sequence).dvd); });
}

// Hands out the live record, so a write takes effect at the next marker command. Preview and
// CreationMode work the same way.
DVDAuthoring::MarkerDialogPresets& DVDAuthoring::Presets()
{
    return TheAuthoring().presets;
}

DVDPreview& DVDAuthoring::Preview()
{
    return TheAuthoring().preview;
}

std::int32_t& DVDAuthoring::CreationMode()
{
    return TheAuthoring().creationMode;
}

// Shortest round-trip form, whatever the process locale.
std::string NumberText(double value)
{
    // The shortest form of a double takes at most 24 characters, so the conversion cannot run out
    // of room.
    char text[32];
    std::to_chars_result const written = std::to_chars(text, text + sizeof text, value);
    return std::string(text, written.ptr);
}

}  // namespace host

namespace NQL {

// Makes no markers itself; GenerateMarkers reads these values when its command arrives.
void SetAutoCreateDVDMarkerDialogParams(std::int32_t spacingSeconds, std::int32_t maximum, bool replace)
{
    host::HostLog::Instance().Record("NQL::SetAutoCreateDVDMarkerDialogParams",
        {std::to_string(spacingSeconds), std::to_string(maximum), replace ? "true" : "false"});
    host::DVDAuthoring::MarkerDialogPresets& presets = host::DVDAuthoring::Presets();
    presets.spacingSeconds = spacingSeconds;
    presets.maximum = maximum;
    presets.replace = replace;
}

void SetEditMarkerDialogParams(std::uint32_t kind, bool flag, kelcore::UTF16String name, double value)
{
    // Recorded before name is moved into the presets below, since a moved-from string no longer
    // holds a known text. The value is stored unchecked; AddMarkerAtPlayhead refuses one that is
    // not finite.
    host::HostLog::Instance().Record("NQL::SetEditMarkerDialogParams",
        {std::to_string(kind), flag ? "true" : "false", kelcore::utility::UTF16toStdString(name),
            host::NumberText(value)});
    host::DVDAuthoring::MarkerDialogPresets& presets = host::DVDAuthoring::Presets();
    presets.kind = kind;
    presets.flag = flag;
    presets.name = std::move(name);
    presets.value = value;
}

}  // namespace NQL
