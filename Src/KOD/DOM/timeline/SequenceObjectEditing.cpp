// The sequence object's timeline editing: UI commands, track edits, the playhead, the work area
// and the render bar.
#include <algorithm>

#include "DOM/ScriptSeconds.h"
#include "DOM/timeline/SequenceObject.h"
#include "kelcore/classref/NullInterfaceException.h"
#include "kelcore/messaging/Station.h"
#include "lt/Project.h"
#include "lt/SequenceActions.h"
#include "mk/ISequence.h"
#include "mk/ITrackGroup.h"
#include "mk/MediaType.h"
#include "nql/HandlerIDs.h"
#include "qpv/Stations.h"
#include "tvn/Application.h"
#include "tvn/AutomationMessages.h"
#include "tvn/Commander.h"
#include "tvn/EditCommands.h"

namespace KVR::DOM {
namespace {

using kelmediatypes::TickTime;

// Posted to the workspace manager, made the command target first.
bool PostWorkspaceCommand(std::int32_t command)
{
    kelcore::messaging::BroadcastMessage(QPV::kStation_Workspace, TVN::AutomationSetTargetWorkspaceManager());
    TVN::Commander* const target = TVN::Commander::GetTarget();
    return target && target->PostCommand(TVN::Command(command));
}

// Goes straight to the timeline's handler and leaves the command target as it is. False when there
// is no handler or it refuses.
bool HandTimelineCommand(std::int32_t command)
{
    NQL::Handler* const handler = NQL::Handler::FindHandler(NQL::kTimelineHandlerID);
    return handler && handler->Command(TVN::Command(command));
}

// This test and IsGreenBar split the bar segments between them by whether they are rendered, so no
// segment is counted in both.
bool IsRedBar(MK::RenderSegment const& segment)
{
    return segment.kind == MK::kRenderSegment_Bar && !segment.rendered;
}

bool IsGreenBar(MK::RenderSegment const& segment)
{
    return segment.kind == MK::kRenderSegment_Bar && segment.rendered;
}

// An empty stretch open to the end is the timeline past its last item, not part of it.
bool IsEmptyBar(MK::RenderSegment const& segment)
{
    return segment.kind == MK::kRenderSegment_Empty && segment.end != kelmediatypes::kTime_Max.GetTicks();
}

}  // namespace

void SequenceObject::ThrowIfUnbound() const
{
    if (!mSequence)
        throw kelcore::classref::NullInterfaceException();
}

bool SequenceObject::RenderPreview()
{
    return PostWorkspaceCommand(TVN::kCommand_RenderPreview);
}

bool SequenceObject::AddTracks(unsigned int videoCount, unsigned int videoPlacement, unsigned int audioCount,
    unsigned int audioChannelType, unsigned int audioPlacement, unsigned int submixCount,
    unsigned int submixChannelType, unsigned int submixPlacement)
{
    // A reference of its own keeps the sequence alive through the call, even if mSequence were
    // bound anew meanwhile.
    MK::ISequenceRef const sequence = mSequence;
    LT::SequenceActions::AddTracks(sequence, videoCount, videoPlacement, audioCount,
        static_cast<NF::AudioChannelType>(audioChannelType), audioPlacement, submixCount,
        static_cast<NF::AudioChannelType>(submixChannelType), submixPlacement);
    // The track lists hold objects built from the earlier tracks, so they are rebuilt before the
    // script can ask for the new ones.
    RefreshTracks();
    return true;
}

bool SequenceObject::RemoveTracks(unsigned int videoRemoval, unsigned int videoIndex, unsigned int audioRemoval,
    unsigned int audioIndex, unsigned int submixRemoval, unsigned int submixIndex)
{
    MK::ISequenceRef const sequence = mSequence;
    LT::SequenceActions::RemoveTracks(
        sequence, videoRemoval, videoIndex, audioRemoval, audioIndex, submixRemoval, submixIndex, true);
    RefreshTracks();
    return true;
}

bool SequenceObject::SelectAll()
{
    return HandTimelineCommand(TVN::kCommand_SelectAll);
}

bool SequenceObject::DeselectAll()
{
    return HandTimelineCommand(TVN::kCommand_DeselectAll);
}

bool SequenceObject::Cut()
{
    // The host's answer is kept first, because the refresh runs even after a refusal and its own
    // result is not used.
    bool const taken = PostWorkspaceCommand(TVN::kCommand_Cut);
    RefreshAllTrackItems();
    return taken;
}

// Copying leaves the timeline as it is, so unlike Cut and Paste no track items are rebuilt.
bool SequenceObject::Copy()
{
    return PostWorkspaceCommand(TVN::kCommand_Copy);
}

bool SequenceObject::Paste()
{
    bool const taken = PostWorkspaceCommand(TVN::kCommand_Paste);
    RefreshAllTrackItems();
    return taken;
}

bool SequenceObject::Clear()
{
    // Handed to the timeline itself, while Cut, Copy and Paste go through the workspace manager.
    bool const taken = HandTimelineCommand(TVN::kCommand_Clear);
    RefreshAllTrackItems();
    return taken;
}

bool SequenceObject::Razor()
{
    bool const taken = HandTimelineCommand(TVN::kCommand_Razor);
    // Scripts razor in long runs: the items are built once, when next read.
    ReleaseAllTrackItems();
    return taken;
}

// Moves the playhead of the bound sequence, where SetCTIAtFrame first binds the active one.
bool SequenceObject::SetCTI(double seconds) const
{
    ThrowIfUnbound();
    LT::SequenceActions::SetSequencePlayerPosition(mSequence, TicksFromScriptSeconds(seconds));
    return true;
}

bool SequenceObject::SetCTIAtFrame(unsigned int frame)
{
    MK::ISequenceRef const active = LT::GetActiveSequence();
    if (!active)
        throw kelcore::classref::NullInterfaceException();
    mSequence = active;
    // Frames are turned into time at the rate of the sequence just bound: at 25 frames a second,
    // frame 50 is 2 seconds.
    TickTime const position = kelmediatypes::kTime_Zero.AddFrames(frame, mSequence->GetFrameRate());
    LT::SequenceActions::SetSequencePlayerPosition(mSequence, position);
    return true;
}

// The three time getters differ only in the member and the host function they pass. The member is
// replaced before the host is asked, so a read that throws leaves a new object there without the
// time in it.
ObjectPtr SequenceObject::ReadTime(boost::intrusive_ptr<TimeObject>& member, TickTime (*read)(MK::ISequenceRef))
{
    member.reset(new TimeObject);
    member->SetTickTime(read(mSequence));
    return member;
}

ObjectPtr SequenceObject::GetEditLine()
{
    return ReadTime(mEditLine, &LT::SequenceActions::GetEditLine);
}

ObjectPtr SequenceObject::GetWorkInPoint()
{
    return ReadTime(mWorkInPoint, &LT::SequenceActions::GetWorkInPoint);
}

bool SequenceObject::SetWorkInPoint(double seconds, bool undoable)
{
    ThrowIfUnbound();
    LT::SequenceActions::SetWorkInPoint(mSequence, TicksFromScriptSeconds(seconds), undoable);
    return true;
}

ObjectPtr SequenceObject::GetWorkOutPoint()
{
    return ReadTime(mWorkOutPoint, &LT::SequenceActions::GetWorkOutPoint);
}

bool SequenceObject::SetWorkOutPoint(double seconds, bool undoable)
{
    ThrowIfUnbound();
    LT::SequenceActions::SetWorkOutPoint(mSequence, TicksFromScriptSeconds(seconds), undoable);
    return true;
}

bool SequenceObject::SetWorkInOutPoints(double inSeconds, double outSeconds, bool undoable)
{
    ThrowIfUnbound();
    // Both times are converted before the host is called, so a conversion that throws leaves both
    // points unchanged.
    TickTime const in = TicksFromScriptSeconds(inSeconds);
    TickTime const out = TicksFromScriptSeconds(outSeconds);
    LT::SequenceActions::SetWorkInOutPoint(mSequence, in, out, undoable);
    return true;
}

// Posted to the application's main commander, whatever the command target or the bound sequence.
// True means the command was posted, not that files are gone.
bool SequenceObject::DeleteRenderedFiles()
{
    TVN::Commander* const commander = TVN::Application::Instance().GetMainCommander();
    return commander && commander->PostCommand(TVN::Command(TVN::kCommand_DeletePreviews));
}

// Each segment is counted by itself, within the sequence: a segment that does not end after it
// starts counts nothing.
std::uint64_t SequenceObject::CountBarFrames(bool (*selects)(MK::RenderSegment const&)) const
{
    MK::ISequence const& sequence = *mSequence;
    MK::IVideoTrackGroupRef const group
        = kelcore::classref::QueryInterfaceRef<MK::IVideoTrackGroup>(sequence.GetTrackGroup(MK::kMediaType_Video));
    // Without a video track group there is no render bar to count.
    if (!group)
        return 0;
    TickTime const end = sequence.GetEndTime();
    kelmediatypes::FrameRate const rate = sequence.GetFrameRate();
    MK::RenderSegmentList segments;
    group->GetRenderSegments(kelmediatypes::kTime_Zero, end, segments);
    std::uint64_t frames = 0;
    for (MK::RenderSegment const& segment : segments) {
        // Cuts the segment to the sequence: with an end at tick 100, a segment from 80 to 130
        // counts as 80 to 100, and one from 120 to 130 ends before it starts and is skipped.
        std::int64_t const first = std::max<std::int64_t>(segment.start, 0);
        std::int64_t const last = std::min(segment.end, end.GetTicks());
        // The test gets the segment as the host gave it, because IsEmptyBar recognises an open end
        // that the cut above would hide.
        if (!selects(segment) || last <= first)
            continue;
        // Lengths are converted one by one, so the sum can differ from the frames of the joint
        // length. The floor of 0 keeps a negative count from becoming a huge unsigned one.
        frames += static_cast<std::uint64_t>(std::max<std::int64_t>(TickTime(last - first).ToFrame64(rate), 0));
    }
    return frames;
}

std::uint64_t SequenceObject::GetRedBarFrames() const
{
    return CountBarFrames(&IsRedBar);
}

std::uint64_t SequenceObject::GetGreenBarFrames() const
{
    return CountBarFrames(&IsGreenBar);
}

std::uint64_t SequenceObject::GetEmptyBarFrames() const
{
    return CountBarFrames(&IsEmptyBar);
}

}  // namespace KVR::DOM
