// The project's object-tracking members and attaching titles, clips and clip art to the tracked
// object: commands to the timeline and the monitor, parameters through repository records.
#include <limits>

#include "DOM/HostCommands.h"
#include "DOM/project/MasterClipObject.h"
#include "DOM/project/ProjectItemObject.h"
#include "DOM/project/ProjectObject.h"
#include "DOM/project/RepositoryRecord.h"
#include "DOM/timeline/SequenceObject.h"
#include "WaitForTime.h"
#include "kelcore/messaging/Station.h"
#include "lt/ObjectTracking.h"
#include "lt/Project.h"
#include "lt/ScriptActions/PrimitiveData.h"
#include "lt/ScriptActions/TrackingObject.h"
#include "lt/ScriptActions/TypeKeys.h"
#include "lt/ScriptActions/ViewStationMap.h"
#include "mk/ISequence.h"
#include "mk/ITrackItem.h"
#include "mk/ITrackItemGroup.h"
#include "mk/TrackItemType.h"
#include "nql/HandlerIDs.h"
#include "qpv/Stations.h"
#include "tvn/AutomationMessages.h"
#include "tvn/Command.h"
#include "tvn/Commander.h"

namespace KVR::DOM {

using kelcore::classref::QueryInterfaceRef;
namespace actions = LT::ScriptActions;

namespace {

constexpr std::int32_t kPrepareTrackingCommand = 17008;
constexpr std::int32_t kStartTrackingCommand = 13232;
constexpr std::int32_t kAddObjectCommand = 6837;
constexpr std::int32_t kManualTrackingCommand = 6838;
constexpr std::int32_t kAttachCommand = 6832;
constexpr unsigned int kModeSwitchMilliseconds = 2000;
constexpr unsigned int kActiveSequence = 0;

char16_t const kNotTrackingText[] = u"Application is not in Object Tracking mode.";
char16_t const kNotManualText[] = u"Application is not in Manual Object Tracking mode.";
char16_t const kNoClipSelectedText[] = u"Error: No clip is selected.";
char16_t const kNoFrameRateText[] = u"Error: The sequence has no frame duration.";
char16_t const kFrameOutOfRangeText[] = u"Error: The frame is out of range.";
char16_t const kRectangleOutsideText[] = u"Error: The rectangle lies outside the frame.";
char16_t const kTitleNotFoundText[] = u"Error: Specified Title Template not found in KOD.";
char16_t const kClipArtNotFoundText[] = u"Error: Specified Clip Art not found in KOD.";
char16_t const kNotAClipText[] = u"Error: Passed argument not a valid clip object.";
char16_t const kNoMasterClipText[] = u"Error: Cannot get a master clip object.";


// A mode query: the host writes its answer into the record during the broadcast.
template <class Query>
bool AskMode(kelcore::UTF16String const& key, char const* station)
{
    kelcore::classref::InterfaceRef<actions::PrimitiveData> const answer(new actions::PrimitiveData);
    RepositoryRecord const record(key, actions::AutomationDataRef(answer.Get()));
    // The answer is read as soon as the broadcast returns, so a listener has to write it while
    // handling the message, not later.
    kelcore::messaging::BroadcastMessage(station, Query());
    return answer->GetBool();
}

// Whether the frame, counted from the start of the sequence the timeline shows, lies on it. A host
// keeps its playhead on the timeline, so a frame past the end has nothing to attach to.
bool FrameOnTimeline(unsigned int frame)
{
    MK::ISequenceRef const active = LT::GetActiveSequence();
    if (!active)
        return true;  // moving the playhead reports the missing sequence
    // At 25 frames a second, frame 250 lies at 10 seconds. In a sequence of exactly 10 seconds it
    // still passes, because the end itself counts as on the timeline; frame 251 is refused.
    kelmediatypes::TickTime const at = kelmediatypes::kTime_Zero.AddFrames(frame, active->GetFrameRate());
    return at <= active->GetEndTime();
}

// Whether the rectangle lies inside the sequence's frame.
bool InsideFrame(MK::ISequenceRef const& sequence, unsigned int x, unsigned int y, unsigned int width,
    unsigned int height)
{
    MK::FrameRect const bounds = sequence->GetFrameBounds();
    // The sums are made in 64 bits so that they cannot wrap: x 4294967295 with width 2 would give
    // 1 in 32 bits and pass. A rectangle may touch the edge: x 1820 with width 100 fits a frame
    // 1920 wide.
    return std::uint64_t {x} + width <= bounds.Width() && std::uint64_t {y} + height <= bounds.Height();
}

// Sends the clip, its frame and its position to the host's sequence station. Nothing comes back,
// so the attaching methods take their result from the attach command they hand over next.
void Drop(std::uint32_t frame, MK::IMasterClipRef const& clip, std::uint32_t x, std::uint32_t y)
{
    LT::AutomationDropObject drop;
    drop.mFrame = frame;
    drop.mMasterClip = clip;
    drop.mX = x;
    drop.mY = y;
    kelcore::messaging::BroadcastMessage(LT::kStation_SequenceActivation, drop);
}

}  // namespace

bool ProjectObject::IsObjectTracking()
{
    return AskMode<LT::QueryAutomationObjectTrackMode>(
        actions::typeAutoObjectTrackMode, LT::kStation_SequenceActivation);
}

// This mode has its own record key and its own station, apart from those of IsObjectTracking.
// AddTrackingObject needs this answer to be false, StartManualObjectTracking needs it to be true.
bool ProjectObject::IsManualObjectTracking()
{
    return AskMode<LT::QueryAutomationManualObjectTrackMode>(
        actions::typeManualObjectTrackMode, LT::kStation_ObjectTrackingActivation);
}

// Switches modes by posting the scene command, waiting and posting the track command, then hands
// two commands to the timeline, the second only if the first was accepted. The results of the
// posts are not looked at; the timeline's answers decide the outcome.
ObjectPtr ProjectObject::StartAutoObjectTracking()
{
    PostToCommandTarget(kSceneModeCommand);
    KVR::UTIL::WaitForTime(kModeSwitchMilliseconds);
    PostToCommandTarget(kTrackModeCommand);
    bool const started = HandToPanel(NQL::kTimelineHandlerID, kPrepareTrackingCommand)
        && HandToPanel(NQL::kTimelineHandlerID, kStartTrackingCommand);
    return KeepResult(started, u"");
}

// The frame counts from the first selected clip's start; without a selected clip, or with a
// sequence that gives no frame duration, there is no base and nothing is done.
ObjectPtr ProjectObject::AddTrackingObject(
    unsigned int x, unsigned int y, unsigned int width, unsigned int height, unsigned int frame)
{
    if (!IsObjectTracking() || IsManualObjectTracking())
        return KeepResult(false, kNotTrackingText);
    boost::intrusive_ptr<SequenceObject> const sequenceObject(
        static_cast<SequenceObject*>(RootContainer().GetSequenceAt(kActiveSequence).get()));
    MK::ISequenceRef const sequence = sequenceObject->GetBaseObject();
    MK::ITrackItemGroupRef const group = QueryInterfaceRef<MK::ITrackItemGroup>(sequence->GetCurrentSelection());
    MK::TrackItemList items;
    group->GetItems(items);
    MK::ITrackItemRef clip;
    // Takes the first clip in the order the group lists its items; the list is not sorted here.
    // Null entries and other kinds of item are passed over.
    for (MK::ITrackItemRef const& item : items)
        if (item && item->GetType() == MK::kTrackItemType_Clip) {
            clip = item;
            break;
        }
    if (!clip)
        return KeepResult(false, kNoClipSelectedText);
    if (!InsideFrame(sequence, x, y, width, height))
        return KeepResult(false, kRectangleOutsideText);
    // A zero here would make the division below undefined.
    std::int64_t const frameTicks = sequence->GetFrameRate().GetTicksPerFrame();
    if (frameTicks <= 0)
        return KeepResult(false, kNoFrameRateText);
    // The division drops a part frame: at 10 ticks a frame, a clip starting at tick 105 starts in
    // frame 10, and frame 5 of the clip gives target 15.
    std::int64_t const startFrame = clip->GetStart().GetTicks() / frameTicks;
    std::int64_t const target = startFrame + static_cast<std::int64_t>(frame);
    // The sum is made in 64 bits and tested before the cast, since SetCTIAtFrame takes an unsigned
    // int and a larger target would wrap to an early frame.
    if (startFrame < 0 || target > std::numeric_limits<unsigned int>::max())
        return KeepResult(false, kFrameOutOfRangeText);
    sequenceObject->SetCTIAtFrame(static_cast<unsigned int>(target));
    kelcore::classref::InterfaceRef<actions::TrackingObject> const rectangle(new actions::TrackingObject);
    rectangle->SetObjectRect(x, y, width, height);
    bool accepted = false;
    {
        // The command carries only its number, so the rectangle travels through the repository.
        // The inner block removes the record as soon as the panel has answered, before the result
        // is kept.
        RepositoryRecord const record(actions::typeTrackingObject, actions::AutomationDataRef(rectangle.Get()));
        accepted = HandToPanel(NQL::kMonitorHandlerID, kAddObjectCommand);
    }
    return KeepResult(accepted, u"");
}

// Does not switch the mode: manual tracking must already be on, unlike StartAutoObjectTracking,
// which posts the mode commands itself.
ObjectPtr ProjectObject::StartManualObjectTracking()
{
    if (!IsManualObjectTracking())
        return KeepResult(false, kNotManualText);
    return KeepResult(HandToPanel(NQL::kMonitorHandlerID, kManualTrackingCommand), u"");
}

// Reports true whatever the listeners make of the message, and does not ask for the mode first.
bool ProjectObject::StopObjectTracking()
{
    kelcore::messaging::BroadcastMessage(LT::kStation_SequenceActivation, LT::DeselectFilterMessage());
    return true;
}

// Gets a clip out of a host panel by imitating a drag: move the playhead, open the panel, ask it
// by name to start dragging, read the master clip from the shared map, drop that clip and hand
// over the attach command. The map is read after the drag message because that message is what
// names the wanted item.
ObjectPtr ProjectObject::AttachFromPanel(
    UTF16String const& name, unsigned int frame, unsigned int x, unsigned int y, bool clipArt)
{
    boost::intrusive_ptr<SequenceObject> const sequenceObject(
        static_cast<SequenceObject*>(RootContainer().GetSequenceAt(kActiveSequence).get()));
    // Without an active sequence this test passes, and SetCTIAtFrame then throws.
    if (!FrameOnTimeline(frame))
        return KeepResult(false, kFrameOutOfRangeText);
    sequenceObject->SetCTIAtFrame(frame);
    // Sent before GetTarget, so that the panel command goes to the workspace manager and not to
    // whatever was the target before.
    kelcore::messaging::BroadcastMessage(QPV::kStation_Workspace, TVN::AutomationSetTargetWorkspaceManager());
    TVN::Commander* const target = TVN::Commander::GetTarget();
    if (!target || !target->PostCommand(clipArt ? kClipArtPanelCommand : kTitlesPanelCommand))
        return KeepResult(false, u"");
    actions::EditViewID const view = clipArt ? actions::kEditView_ClipArt : actions::kEditView_Titles;
    actions::AutomationDataRef const record
        = actions::GetAutomationDataRepository()->GetItem(actions::typeViewStationMap);
    // The reference above keeps the map alive while this plain pointer is used. A missing record
    // and one of another type both give null here and throw.
    actions::ViewStationMap* const map = dynamic_cast<actions::ViewStationMap*>(record.Get());
    if (!map)
        throw kelcore::classref::NullInterfaceException();
    kelcore::utility::ImmutableString station;
    map->GetStationId(view, station);
    LT::AutomationStartDragItem drag;
    drag.mName = name;
    kelcore::messaging::BroadcastMessage(station.ToStdString(), drag);
    actions::ViewStationMap::MasterClipRef clip;
    map->GetMasterClipData(view, clip);
    if (!clip)
        return KeepResult(false, clipArt ? kClipArtNotFoundText : kTitleNotFoundText);
    Drop(frame, clip, x, y);
    return KeepResult(HandToPanel(NQL::kMonitorHandlerID, kAttachCommand), u"");
}

ObjectPtr ProjectObject::AttachTitleTemplateToObject(
    UTF16String const& name, unsigned int frame, unsigned int x, unsigned int y)
{
    return AttachFromPanel(name, frame, x, y, false);
}

ObjectPtr ProjectObject::AttachClipArtToObject(
    UTF16String const& name, unsigned int frame, unsigned int x, unsigned int y)
{
    return AttachFromPanel(name, frame, x, y, true);
}

// The playhead moves before the item is looked at, so also for an item that is then refused; a
// frame past the timeline's end is refused first.
ObjectPtr ProjectObject::AttachProjectItemToObject(
    ObjectPtr const& item, unsigned int frame, unsigned int x, unsigned int y)
{
    boost::intrusive_ptr<SequenceObject> const sequenceObject(
        static_cast<SequenceObject*>(RootContainer().GetSequenceAt(kActiveSequence).get()));
    if (!FrameOnTimeline(frame))
        return KeepResult(false, kFrameOutOfRangeText);
    sequenceObject->SetCTIAtFrame(frame);
    // A null item fails this cast too and gets the same message.
    auto const* const projectItem = dynamic_cast<ProjectItemObject const*>(item.get());
    if (!projectItem)
        return KeepResult(false, kNotAClipText);
    // Held in a local so that the plain pointer taken from it stays valid until the drop.
    ObjectPtr const clipObject = projectItem->GetClip();
    auto const* const masterClip = dynamic_cast<MasterClipObject const*>(clipObject.get());
    if (!masterClip)
        return KeepResult(false, kNoMasterClipText);
    Drop(frame, masterClip->GetBaseObject(), x, y);
    return KeepResult(HandToPanel(NQL::kMonitorHandlerID, kAttachCommand), u"");
}

}  // namespace KVR::DOM
