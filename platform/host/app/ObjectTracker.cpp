/*
 * Keeps the monitor's object tracking in one shared TrackerState and edits the project's tracked
 * objects from it. Commands and messages arrive separately: the start command picks the clip,
 * messages set the selected object and the pending drop, and the add, manual, delete and attach
 * commands then work on what is stored. Answers to a script's queries go into records of the
 * automation repository, not back through the message. A panel's pick is a master clip that the
 * project does not list until a drop naming it is attached. TrackClips stands apart: it works on
 * the state it is given and leaves the tracker's selection alone.
 */
#include "app/ObjectTracker.h"

#include "app/ProgramMonitor.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "base/HostLog.h"
#include "base/Reactions.h"
#include "kelcore/messaging/Listener.h"
#include "kelcore/messaging/Station.h"
#include "kelcore/utility/StringConversion.h"
#include "lt/ObjectTracking.h"
#include "lt/ScriptActions/AutomationDataRepository.h"
#include "lt/ScriptActions/PrimitiveData.h"
#include "lt/ScriptActions/TrackingObject.h"
#include "lt/ScriptActions/TypeKeys.h"
#include "lt/ScriptActions/ViewStationMap.h"
#include "mk/views/Views.h"
#include "model/HostModel.h"
#include "nql/HandlerIDs.h"
#include "tvn/Command.h"

namespace host {
namespace {

using model::EntryId;
using model::HostModel;
using model::ProjectState;
namespace actions = LT::ScriptActions;

// Commands of the timeline and the monitor.
constexpr std::int32_t kPrepareTrackingCommand = 17008;
constexpr std::int32_t kStartTrackingCommand = 13232;
constexpr std::int32_t kManualTrackingCommand = 6838;
constexpr std::int32_t kAddObjectCommand = 6837;
constexpr std::int32_t kAttachCommand = 6832;
constexpr std::int32_t kDeleteObjectCommand = 6833;
constexpr std::int32_t kShowAllCommand = 6834;
constexpr std::int32_t kShowTitlesCommand = TVN::FourCharCode("WnTm");
constexpr std::int32_t kShowClipArtCommand = TVN::FourCharCode("SCac");

// Pixels each way the automatic tracker needs to follow an object.
constexpr std::uint32_t kSmallestFollowedSize = 16;

// These names are used twice: Start listens on them, and OpenPanel hands them out through the view
// station map. Both uses must name the same station, or a drag sent to the panel reaches no
// listener.
char const kTitlesStation[] = "host.TitlesPanel";
char const kClipArtStation[] = "host.ClipArtPanel";

// What the last drop message carried, held until the attach command takes it. Attach passes the
// frame and the position on as they came, without scaling them.
struct Drop {
    EntryId masterClip = model::kNoEntry;
    std::uint32_t frame = 0;
    std::uint32_t x = 0;
    std::uint32_t y = 0;
};

// The state shared by the commands, the listeners and the public queries. The item is kept as an
// id and looked up again at each use, so a clip that has gone is noticed as a failed lookup.
struct TrackerState {
    bool tracking = false;
    bool manual = false;
    bool showAll = false;
    EntryId item = model::kNoEntry;
    // An index into the item's trackedObjects, not an id, so it means something only together with
    // item and only until an object is erased.
    int selected = -1;
    std::optional<Drop> drop;
    // The master clip a panel's pick made; it joins the project only when it is attached.
    EntryId picked = model::kNoEntry;
    std::vector<kelcore::UTF16String> titles = {u"Classic", u"Speech Bubble"};
    std::vector<kelcore::UTF16String> clipArts = {u"Arrow", u"Star"};
};

// Made on first use and never deleted, so the reference holds until the process ends. Start and
// Stop assign a fresh value into the same object.
TrackerState& State()
{
    static auto* state = new TrackerState;
    return *state;
}

// The record stored under the key as the type it says it is; empty when there is none.
template <class Record>
kelcore::classref::InterfaceRef<Record, kelcore::classref::Unknown> RecordOf(kelcore::UTF16String const& key)
{
    actions::AutomationDataRepositoryRef const repository = actions::GetAutomationDataRepository();
    if (!repository)
        return {};
    return kelcore::classref::QueryInterfaceRef<Record>(repository->GetItem(key));
}

// Null without an open project, so callers test the result before using it.
model::Sequence const* ShownSequence()
{
    ProjectState const* const state = HostModel::Instance().Project();
    return state ? HostModel::Instance().FindSequence(state->project.activeSequence) : nullptr;
}

// Goes through the selection in its own order and passes over ids that are not found and items
// that are not clips; kNoEntry when no clip is left.
EntryId FirstSelectedClip()
{
    model::Sequence const* const sequence = ShownSequence();
    if (!sequence)
        return model::kNoEntry;
    for (EntryId id : sequence->selection) {
        model::TrackItem const* const item = HostModel::Instance().FindItem(id);
        if (item && item->kind == MK::kTrackItemType_Clip)
            return id;
    }
    return model::kNoEntry;
}

// The playhead as a frame of the tracked clip; false when it is outside the clip.
bool PlayheadFrame(model::TrackItem const& item, std::uint32_t& frame)
{
    model::Sequence const* const sequence = ShownSequence();
    if (!sequence || sequence->videoFrameDuration <= 0)
        return false;
    std::int64_t const at = sequence->playerPosition;
    if (at < item.start || at >= item.end)
        return false;
    // Counted from the clip's start on the timeline and rounded down: with a start of 1000, a
    // frame duration of 100 and the playhead at 1250, the frame is 2.
    frame = static_cast<std::uint32_t>((at - item.start) / sequence->videoFrameDuration);
    return true;
}

// The index of the clip's last frame, where a frame begun but not filled counts too. A length of
// 1000 with a frame duration of 100 gives 999 / 100 = 9, a length of 1001 gives 10. An empty clip
// or a sequence without a frame duration gives 0.
std::uint32_t LastFrame(model::TrackItem const& item)
{
    model::Sequence const* const sequence = ShownSequence();
    std::int64_t const duration = sequence ? sequence->videoFrameDuration : 0;
    if (duration <= 0 || item.end <= item.start)
        return 0;
    return static_cast<std::uint32_t>((item.end - item.start - 1) / duration);
}

// Falls back to a default VideoFormat when the item has no child clip, its master clip is not
// found or that has no video.
model::VideoFormat FormatOf(model::TrackItem const& item)
{
    model::MasterClip const* const clip
        = item.childClip ? HostModel::Instance().FindMasterClip(item.childClip->masterClip) : nullptr;
    return clip && clip->video ? *clip->video : model::VideoFormat();
}

// Ends tracking and drops the selection and the pending drop. The panels' lists and a picked
// master clip are left as they are.
void Leave()
{
    TrackerState& state = State();
    state.tracking = false;
    state.manual = false;
    state.showAll = false;
    state.item = model::kNoEntry;
    state.selected = -1;
    state.drop.reset();
}

// The object of the rectangle the script marked, followed through the rest of the clip (this
// host's tracker sees objects stand still).
bool AddObject()
{
    auto const record = RecordOf<actions::TrackingObject>(actions::typeTrackingObject);
    TrackerState& state = State();
    if (!record || !state.tracking)
        return false;
    // Tracking may have started with nothing selected; a clip selected since then is taken now.
    if (state.item == model::kNoEntry)
        state.item = FirstSelectedClip();
    model::TrackItem const* const item = HostModel::Instance().FindItem(state.item);
    std::uint32_t first = 0;
    std::uint32_t x = 0, y = 0, width = 0, height = 0;
    record->GetObjectRect(x, y, width, height);
    if (!item || width == 0 || height == 0 || !PlayheadFrame(*item, first))
        return false;
    // Pixels are checked against the clip's own format. The sums are made in 64 bits, because in
    // 32 bits a large x plus the width could wrap to a small number and pass the test.
    model::VideoFormat const format = FormatOf(*item);
    // The tracker follows what it sees: a rectangle must lie inside the clip's frame.
    if (std::uint64_t {x} + width > format.width || std::uint64_t {y} + height > format.height)
        return false;
    // Stored as fractions of the frame, the form SelectAt compares with: a width of 480 in a frame
    // 1920 wide becomes 0.25.
    model::TrackedRect const rect {static_cast<float>(x) / static_cast<float>(format.width),
        static_cast<float>(y) / static_cast<float>(format.height),
        static_cast<float>(width) / static_cast<float>(format.width),
        static_cast<float>(height) / static_cast<float>(format.height)};
    // An object too small for the automatic tracker is kept at its frame only, and the host
    // hands it over to manual tracking.
    bool const followed = width >= kSmallestFollowedSize && height >= kSmallestFollowedSize;
    // Both sides must reach the smallest size: 16 by 16 is followed, 15 by 100 is not. With the
    // playhead on frame 3 of a clip whose last frame is 9, a followed object gets frames 3 to 9
    // and a small one frame 3 alone.
    std::uint32_t const last = followed ? LastFrame(*item) : first;
    EntryId const entry = state.item;
    bool const added = HostModel::Instance().Edit([&](ProjectState& project) {
        model::TrackedObject object;
        for (std::uint32_t frame = first; frame <= last; ++frame)
            object.frames.emplace(frame, rect);
        project.items.at(entry).trackedObjects.push_back(std::move(object));
        return true;
    });
    // The new object is appended, so its index is the last one. Selecting it lets manual tracking,
    // deletion and attaching act on it next.
    if (added)
        state.selected = static_cast<int>(item->trackedObjects.size()) - 1;
    // TrackManually refuses to run unless this is set, so this is what lets the small object be
    // carried on from its single frame.
    if (added && !followed)
        state.manual = true;
    return added;
}

// Manual tracking follows the selected object from its last tracked frame to the clip's end.
bool TrackManually()
{
    // Works only while manual mode is on and the selected index still names an object of the clip.
    TrackerState& state = State();
    model::TrackItem const* const item = HostModel::Instance().FindItem(state.item);
    if (!state.manual || !item || state.selected < 0
        || static_cast<std::size_t>(state.selected) >= item->trackedObjects.size())
        return false;
    std::size_t const index = static_cast<std::size_t>(state.selected);
    auto const& frames = item->trackedObjects[index].frames;
    if (frames.empty())
        return false;
    // The last frame and its rectangle are copied out before the edit, which adds to that same
    // map.
    std::uint32_t const from = frames.rbegin()->first;
    model::TrackedRect const rect = frames.rbegin()->second;
    std::uint32_t const last = LastFrame(*item);
    EntryId const entry = state.item;
    bool const tracked = HostModel::Instance().Edit([&](ProjectState& project) {
        auto& object = project.items.at(entry).trackedObjects[index];
        // Starts at the frame already stored, where emplace changes nothing, and fills the later
        // ones: from frame 3 to a last frame of 9 it adds 4 to 9. If the object already reaches
        // the end, nothing is added and the call still succeeds.
        for (std::uint32_t frame = from; frame <= last; ++frame)
            object.frames.emplace(frame, rect);
        return true;
    });
    // One run reaches the clip's end, so manual mode is over. If the edit fails it stays on and
    // the command can be tried again.
    if (tracked)
        state.manual = false;
    return tracked;
}

// Deletes the selected object, provided the script has stored the menu index record. Without a
// selection nothing is edited.
bool DeleteObject()
{
    auto const menu = RecordOf<actions::PrimitiveData>(actions::typeDeleteObjectMenuIndex);
    TrackerState& state = State();
    model::TrackItem const* const item = HostModel::Instance().FindItem(state.item);
    if (!menu || !item || state.selected < 0 || static_cast<std::size_t>(state.selected) >= item->trackedObjects.size())
        return false;
    EntryId const entry = state.item;
    std::size_t const index = static_cast<std::size_t>(state.selected);
    HostModel::Instance().Edit([&](ProjectState& project) {
        auto& objects = project.items.at(entry).trackedObjects;
        objects.erase(objects.begin() + static_cast<std::ptrdiff_t>(index));
        return true;
    });
    // Erasing moves the later objects down by one, so the old index would now name a different
    // object or none.
    state.selected = -1;
    return true;
}

// Hangs the pending drop on a tracked object and, if the drop is a panel's pick, lists the picked
// clip in the project within the same edit. The early returns change nothing and leave both drop
// and pick stored.
bool Attach()
{
    TrackerState& state = State();
    model::TrackItem const* const item = HostModel::Instance().FindItem(state.item);
    if (!state.tracking || !state.drop || !item || item->trackedObjects.empty())
        return false;
    // With nothing selected the clip's first object takes the attachment.
    std::size_t const index = state.selected >= 0 ? static_cast<std::size_t>(state.selected) : 0;
    if (index >= item->trackedObjects.size())
        return false;
    Drop const drop = *state.drop;
    EntryId const entry = state.item;
    // The drop is used up here, so a second attach needs a new drop message.
    state.drop.reset();
    // The pick counts only if it is the clip that was dropped; a master clip that was in the
    // project before must not be listed a second time.
    EntryId const picked = state.picked == drop.masterClip ? state.picked : model::kNoEntry;
    state.picked = model::kNoEntry;
    HostModel& hostModel = HostModel::Instance();
    return hostModel.Edit([&](ProjectState& project) {
        project.items.at(entry).trackedObjects[index].attachments.push_back(
            {drop.masterClip, drop.frame, drop.x, drop.y});
        // What a panel made goes into the root bin with the attachment.
        auto const root = project.projectItems.find(project.project.rootBin);
        // Listing a pick takes two entries, one in the project's master clip list and a media item
        // under the root bin. Without a root bin neither is made, but the attachment stays.
        if (picked != model::kNoEntry && root != project.projectItems.end()) {
            model::MasterClip const& clip = std::as_const(project).masterClips.at(picked);
            model::ProjectItem item {hostModel.NewId(), model::ProjectItemKind::kMedia, clip.name, picked, {}};
            project.project.masterClips.push_back(picked);
            root->second.children.push_back(item.id);
            project.projectItems[item.id] = item;
        }
        return true;
    });
}

// A picked master clip that was not attached leaves nothing behind.
void ForgetPicked()
{
    EntryId const picked = State().picked;
    State().picked = model::kNoEntry;
    if (picked == model::kNoEntry)
        return;
    HostModel::Instance().Adjust([picked](ProjectState& project) { project.masterClips.erase(picked); });
}

// Once Attach goes on to its edit it has cleared the stored pick, so ForgetPicked finds nothing
// and the attached clip survives. When Attach returns early the pick is still stored and its
// master clip is erased.
bool AttachOrForget()
{
    bool const attached = Attach();
    ForgetPicked();
    return attached;
}

// Selects the first object, in the order they were added, whose rectangle at that frame holds the
// point. A click that hits none clears the selection, because it is reset before the search.
void SelectAt(std::uint32_t x, std::uint32_t y, std::uint32_t frame)
{
    TrackerState& state = State();
    state.selected = -1;
    model::TrackItem const* const item = HostModel::Instance().FindItem(state.item);
    if (!item)
        return;
    model::VideoFormat const format = FormatOf(*item);
    // Pixels become fractions of the frame to match the stored rectangles: x 960 in a frame 1920
    // wide is 0.5, inside a rectangle from 0.25 to 0.75.
    float const fx = static_cast<float>(x) / static_cast<float>(format.width);
    float const fy = static_cast<float>(y) / static_cast<float>(format.height);
    for (std::size_t i = 0; i < item->trackedObjects.size(); ++i) {
        // An object without a rectangle at this frame cannot be hit; one too small to be followed
        // has just one such frame until it is tracked manually.
        auto const found = item->trackedObjects[i].frames.find(frame);
        if (found == item->trackedObjects[i].frames.end())
            continue;
        model::TrackedRect const& r = found->second;
        // The edges count as inside, so where two rectangles touch, the earlier object wins.
        if (fx >= r.x && fx <= r.x + r.width && fy >= r.y && fy <= r.y + r.height) {
            state.selected = static_cast<int>(i);
            return;
        }
    }
}

// A panel's pick: a new master clip for its item of that name, or none when it has no such item.
void Pick(actions::EditViewID view, kelcore::UTF16String const& name)
{
    auto const map = RecordOf<actions::ViewStationMap>(actions::typeViewStationMap);
    if (!map)
        return;
    auto const& names = view == actions::kEditView_Titles ? State().titles : State().clipArts;
    if (std::find(names.begin(), names.end(), name) == names.end()) {
        // The empty entry tells the script that the panel has no such item. An earlier pick stays
        // stored.
        map->SetMasterClipData(view, {});
        return;
    }
    // The earlier pick goes before the new one is made, since only one id is remembered and the
    // older clip could no longer be found to erase it.
    ForgetPicked();
    EntryId made = model::kNoEntry;
    HostModel& hostModel = HostModel::Instance();
    hostModel.Adjust([&](ProjectState& project) {
        model::MasterClip clip;
        clip.id = hostModel.NewId();
        // The new id is part of the key, so picking the same name twice gives two different keys.
        clip.key = "picked-" + std::to_string(clip.id);
        clip.name = name;
        model::Media media;
        media.titler = view == actions::kEditView_Titles;
        media.titleText = name;
        clip.media.push_back(std::move(media));
        clip.video = model::VideoFormat();
        // Carried out of the lambda so that the pick can be remembered and shown to the script
        // once the change is done.
        made = clip.id;
        project.masterClips.emplace(clip.id, std::move(clip));
    });
    State().picked = made;
    map->SetMasterClipData(view, host::views::ViewOfMasterClip(made));
}

// Opening a panel means publishing its station under its view, which is where a script finds out
// where to send its drag message. Without a map record nothing happens.
void OpenPanel(actions::EditViewID view, char const* station)
{
    if (auto const map = RecordOf<actions::ViewStationMap>(actions::typeViewStationMap))
        map->SetStationId(view, kelcore::utility::ImmutableString(std::string(station)));
}

// Hears the sequence station: it answers whether tracking is on, leaves tracking when the filter
// is deselected, and stores selections and drops for the commands that follow.
class SequenceListener : public kelcore::messaging::Listener {
public:
    void ListenToMessage(kelcore::messaging::Message const& message) override
    {
        using kelcore::messaging::MessageCast;
        if (MessageCast<LT::QueryAutomationObjectTrackMode>(message)) {
            if (auto const record = RecordOf<actions::PrimitiveData>(actions::typeAutoObjectTrackMode))
                record->SetBool(State().tracking);
        } else if (MessageCast<LT::DeselectFilterMessage>(message)) {
            HostLog::Instance().Record("host::ObjectTracker::Leave");
            Leave();
        } else if (auto const* select = MessageCast<LT::AutomationSelectObject>(message)) {
            HostLog::Instance().Record("host::ObjectTracker::SelectObject",
                {std::to_string(select->mX), std::to_string(select->mY), std::to_string(select->mFrame)});
            SelectAt(select->mX, select->mY, select->mFrame);
        } else if (auto const* drop = MessageCast<LT::AutomationDropObject>(message)) {
            EntryId const clip = host::views::EntryOf(drop->mMasterClip);
            HostLog::Instance().Record("host::ObjectTracker::Drop",
                {std::to_string(drop->mFrame), std::to_string(clip), std::to_string(drop->mX),
                    std::to_string(drop->mY)});
            // Replaces a drop not yet attached, so the latest one counts. The project is not
            // changed until the attach command.
            State().drop = Drop {clip, drop->mFrame, drop->mX, drop->mY};
        }
    }
};

// Answers the manual mode query on its own station by writing into the script's record; without a
// record the query goes unanswered.
class ManualListener : public kelcore::messaging::Listener {
public:
    void ListenToMessage(kelcore::messaging::Message const& message) override
    {
        if (kelcore::messaging::MessageCast<LT::QueryAutomationManualObjectTrackMode>(message))
            if (auto const record = RecordOf<actions::PrimitiveData>(actions::typeManualObjectTrackMode))
                record->SetBool(State().manual);
    }
};

// One class serves both panels. The view it was made with decides which list of names Pick
// searches and which map entry it fills.
class PanelListener : public kelcore::messaging::Listener {
public:
    explicit PanelListener(actions::EditViewID view) : mView(view) {}
    void ListenToMessage(kelcore::messaging::Message const& message) override
    {
        if (auto const* drag = kelcore::messaging::MessageCast<LT::AutomationStartDragItem>(message)) {
            HostLog::Instance().Record("host::Panel::StartDrag",
                {std::to_string(static_cast<int>(mView)), kelcore::utility::UTF16toStdString(drag->mName)});
            Pick(mView, drag->mName);
        }
    }

private:
    actions::EditViewID mView;
};

// This and the three functions below return the same object at each call, as Stop must remove the
// very listener that Start added. The objects are never deleted, so a station never holds a dead
// one.
SequenceListener& TheSequenceListener()
{
    static auto* listener = new SequenceListener;
    return *listener;
}

ManualListener& TheManualListener()
{
    static auto* listener = new ManualListener;
    return *listener;
}

PanelListener& TitlesListener()
{
    static auto* listener = new PanelListener(actions::kEditView_Titles);
    return *listener;
}

PanelListener& ClipArtListener()
{
    static auto* listener = new PanelListener(actions::kEditView_ClipArt);
    return *listener;
}


}  // namespace

// Resets the state before anything can reach it, then opens the monitor, adds the listeners and
// ties the commands to their functions.
void ObjectTracker::Start()
{
    // This also puts the default panel lists back, so SetTitleTemplates and SetClipArts have to be
    // called after Start to have an effect.
    State() = TrackerState();
    OpenMonitor();
    kelcore::messaging::AddListener(LT::kStation_SequenceActivation, &TheSequenceListener());
    kelcore::messaging::AddListener(LT::kStation_ObjectTrackingActivation, &TheManualListener());
    kelcore::messaging::AddListener(kTitlesStation, &TitlesListener());
    kelcore::messaging::AddListener(kClipArtStation, &ClipArtListener());
    // The timeline readies the selected clip for tracking, then starts the tracker on it.
    Reactions::Instance().OnCommandEffect(kPrepareTrackingCommand, [] { State().item = FirstSelectedClip(); });
    // The clip is looked up again, so a selection changed since the prepare command is the one
    // tracked.
    Reactions::Instance().OnCommandEffect(kStartTrackingCommand, [] {
        State().tracking = true;
        State().item = FirstSelectedClip();
    });
    // Commands that can fail are registered as attempts, with functions that return whether they
    // did their work; those registered as effects return nothing.
    Reactions::Instance().OnCommandAttempt(kManualTrackingCommand, &TrackManually);
    Reactions::Instance().OnCommandAttempt(kAddObjectCommand, &AddObject);
    Reactions::Instance().OnCommandAttempt(kDeleteObjectCommand, &DeleteObject);
    Reactions::Instance().OnCommandEffect(kShowAllCommand, [] { State().showAll = true; });
    Reactions::Instance().OnCommandAttempt(kAttachCommand, &AttachOrForget);
    Reactions::Instance().OnCommandEffect(kShowTitlesCommand, [] { OpenPanel(actions::kEditView_Titles, kTitlesStation); });
    Reactions::Instance().OnCommandEffect(kShowClipArtCommand, [] { OpenPanel(actions::kEditView_ClipArt, kClipArtStation); });
}

// Removes the listeners in the reverse order of Start and clears the state last, when no message
// can change it any more.
void ObjectTracker::Stop()
{
    kelcore::messaging::RemoveListener(kClipArtStation, &ClipArtListener());
    kelcore::messaging::RemoveListener(kTitlesStation, &TitlesListener());
    kelcore::messaging::RemoveListener(LT::kStation_ObjectTrackingActivation, &TheManualListener());
    kelcore::messaging::RemoveListener(LT::kStation_SequenceActivation, &TheSequenceListener());
    CloseMonitor();
    State() = TrackerState();
}

void ObjectTracker::OpenMonitor()
{
    ProgramMonitor::OpenHandler();
}

void ObjectTracker::CloseMonitor()
{
    ProgramMonitor::CloseHandler();
}

// Gives a standing object to the shown sequence's clips that have none. A clip that already has
// one is passed over, so a second run adds nothing and returns false.
bool ObjectTracker::TrackClips(ProjectState& state)
{
    model::Sequence const* const sequence = ShownSequence();
    if (!sequence)
        return false;
    // Fractions of the frame: from 0.25 to 0.75 each way, half the width and half the height.
    model::TrackedRect const middle {0.25f, 0.25f, 0.5f, 0.5f};
    bool added = false;
    for (EntryId track : sequence->videoTracks)
        for (EntryId id : std::as_const(state).tracks.at(track).items) {
            // Read through the const state; the mutable item is asked for only when an object is
            // really added.
            model::TrackItem const& item = std::as_const(state).items.at(id);
            if (item.kind != MK::kTrackItemType_Clip || !item.trackedObjects.empty() || item.end <= item.start)
                continue;
            model::TrackedObject object;
            // Frames count from the clip's start and include the last one: a clip of ten frames
            // gets 0 to 9. Without a frame duration LastFrame is 0 and frame 0 alone is filled.
            for (std::uint32_t frame = 0, last = LastFrame(item); frame <= last; ++frame)
                object.frames.emplace(frame, middle);
            state.items.at(id).trackedObjects.push_back(std::move(object));
            added = true;
        }
    return added;
}

void ObjectTracker::EnterManualMode()
{
    State().tracking = true;
    State().manual = true;
    // A clip already being tracked is kept, even if the timeline's selection has changed since.
    if (State().item == model::kNoEntry)
        State().item = FirstSelectedClip();
}

bool ObjectTracker::IsTracking()
{
    return State().tracking;
}

bool ObjectTracker::ShowsAllObjects()
{
    return State().showAll;
}

int ObjectTracker::SelectedObject()
{
    return State().selected;
}

void ObjectTracker::SetTitleTemplates(std::vector<kelcore::UTF16String> names)
{
    State().titles = std::move(names);
}

void ObjectTracker::SetClipArts(std::vector<kelcore::UTF16String> names)
{
    State().clipArts = std::move(names);
}

}  // namespace host
