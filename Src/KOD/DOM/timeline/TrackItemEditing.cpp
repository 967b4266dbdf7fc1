// The editing members of the track item object: each gathers the item's host references,
// converts seconds to ticks and makes one call into the host's command layer.
#include <boost/intrusive_ptr.hpp>

#include "DOM/ScriptSeconds.h"
#include "DOM/component/AudioEffectObject.h"
#include "DOM/component/AudioTransitionObject.h"
#include "DOM/component/VideoEffectObject.h"
#include "DOM/component/VideoTransitionObject.h"
#include "DOM/timeline/TrackItemObject.h"
#include "kelcore/messaging/Station.h"
#include "lt/AutomationMessages.h"
#include "lt/ClipSpeed.h"
#include "lt/OpenTrackItemSelection.h"
#include "lt/Project.h"
#include "lt/TimelineMessages.h"
#include "lt/TrackItemChanges.h"
#include "lt/TrackItemEdits.h"
#include "mk/IMasterClip.h"
#include "mk/IProject.h"
#include "mk/ISequence.h"
#include "mk/ITrack.h"
#include "mk/ITrackItemGroup.h"
#include "mk/MediaType.h"
#include "mk/TrackItemSelectionFactory.h"
#include "nql/ApplyFilterOnSelection.h"
#include "nr/IAudioTransitionModule.h"
#include "nr/ITransitionModule.h"
#include "nr/IVideoTransitionModule.h"
#include "qpv/Stations.h"
#include "qpv/ViewFactory.h"
#include "qpv/ViewIDs.h"
#include "tvn/Application.h"
#include "tvn/AutomationMessages.h"
#include "tvn/Command.h"
#include "tvn/Commander.h"
#include "tvn/WindowImpl.h"

namespace KVR::DOM {

using kelcore::classref::QueryInterfaceRef;
using kelmediatypes::TickTime;

namespace {

// The UI commands of the workspace manager and the timeline window.
constexpr std::int32_t kUnlinkVideoAudioCommand = 17007;
constexpr std::int32_t kBreakApartMovieCommand = 17009;

// Edge values of the command layer's roll and trim.
// The speeds the host's clip-speed dialog takes, as media time per timeline time (1 is normal).
constexpr float kSlowestSpeed = 0.01f;
// Both limits are themselves accepted by SetSpeed: a hundredth of normal speed and a hundred times
// normal speed.
constexpr float kFastestSpeed = 100.0f;

constexpr std::int32_t kStartEdge = 0;
constexpr std::int32_t kEndEdge = 1;

// Turns the script's atStart into the edge number that RollItems and TrimItems take.
std::int32_t EdgeOf(bool atStart)
{
    return atStart ? kStartEdge : kEndEdge;
}

// Single-precision seconds from a script, widened before they become ticks.
TickTime TicksFromFloat(float seconds)
{
    // The ticks follow the float's real value, not the decimal the script wrote: 0.1f widens to
    // about 0.1000000015.
    return TicksFromScriptSeconds(static_cast<double>(seconds));
}

// The six flags that TrimItems takes after the ticks, in its order. Time stretch and trim share
// one call and differ in the first four flags; the last two are the same for both.
bool const kTimeStretchFlags[6] = {false, false, true, true, true, false};
bool const kTrimFlags[6] = {true, true, false, false, true, false};

// Answers the host's clip speed dialog with the script's values; zero leaves the host's.
class ClipSpeedDialog : public LT::ClipSpeedDialog {
public:
    ClipSpeedDialog(float speed, TickTime duration, bool firstFlag, bool secondFlag)
        : mSpeed(speed), mDuration(duration), mFirstFlag(firstFlag), mSecondFlag(secondFlag)
    {
    }

    // Stands in for the dialog: the host passes its proposals by reference, and the script's
    // choices are written over them. The flags left unnamed here keep the host's values.
    bool DoClipSpeedDialog(TVN::Commander*, kelcore::classref::InterfaceRef<MK::IProject>, double& speed, bool&,
        TickTime& duration, TickTime const&, bool&, bool&, bool& fourthFlag, bool&, bool& sixthFlag, bool&, bool, bool,
        bool) override
    {
        // With speed 2.0 and duration 0, the host's speed becomes 2.0 and its proposed duration
        // stays.
        if (mSpeed != 0.0f)
            speed = static_cast<double>(mSpeed);
        if (mDuration != kelmediatypes::kTime_Zero)
            duration = mDuration;
        // Both flags are written every time, since false is a choice of the script's and can't
        // also mean that the host's value stays.
        fourthFlag = mFirstFlag;
        sixthFlag = mSecondFlag;
        return true;
    }

private:
    float mSpeed;
    TickTime mDuration;
    bool mFirstFlag;
    bool mSecondFlag;
};

}  // namespace

// Builds a new selection that holds this item alone, so the edits that use it do not depend on
// what is selected in the timeline.
MK::ITrackItemSelectionRef TrackItemObject::SingleItemSelection() const
{
    MK::ITrackItemSelectionRef const selection = MK::TrackItemSelectionFactory::CreateSelection();
    selection->AddItem(mTrackItem, false);
    return selection;
}

// Gives the sequence's own selection, or a null reference when it holds no items, which callers
// must test for. Edits that use it act on whatever is selected there, whether or not this item is
// part of it, so a script has to select first.
MK::ITrackItemSelectionRef TrackItemObject::CurrentSelection() const
{
    MK::ITrackItemSelectionRef const selection = mParentSequence->GetCurrentSelection();
    MK::ITrackItemGroupRef const group = QueryInterfaceRef<MK::ITrackItemGroup>(selection);
    MK::TrackItemList items;
    group->GetItems(items);
    return items.empty() ? MK::ITrackItemSelectionRef() : selection;
}

// The template argument decides which script objects are taken: null, or an object that is not of
// that class, fails the cast and gives false without a call to the host.
template <class EffectClass>
bool TrackItemObject::AddEffect(
    ObjectPtr const& effect, char16_t const* mediaText, kelcore::utility::Guid const& mediaType)
{
    boost::intrusive_ptr<EffectClass> const object(dynamic_cast<EffectClass*>(effect.get()));
    if (!object)
        return false;
    NR::IFilterModuleRef const module = object->GetBaseObject();
    // GetType answers "Title" or "InstantMovie" for those clips, so they are refused here along
    // with gaps and transitions. The media text must match too: an audio effect on a video clip
    // gives false.
    if (!module || GetType() != u"Clip" || GetMediaType() != mediaText)
        return false;
    bool const applied = NQL::ApplyFilterOnSelection(mParentSequence, SingleItemSelection(), module, mediaType);
    // Runs whatever the host answered, so that the component list matches the chain again.
    // Component objects the script fetched earlier are no longer the ones in the list.
    RefreshComponents();
    return applied;
}

bool TrackItemObject::AddVideoEffect(ObjectPtr const& effect)
{
    return AddEffect<VideoEffectObject>(effect, u"Video", MK::kMediaType_Video);
}

bool TrackItemObject::AddAudioEffect(ObjectPtr const& effect)
{
    return AddEffect<AudioEffectObject>(effect, u"Audio", MK::kMediaType_Audio);
}

// Shared by the video and audio forms, which differ in the class the script's object is cast to.
// The cast comes before the duration is converted, so a wrong object gives false even when the
// duration is bad as well.
template <class TransitionClass>
bool TrackItemObject::PlaceTransition(
    ObjectPtr const& transition, bool atStart, double duration, float alignment, bool flag)
{
    TransitionClass const* const object = dynamic_cast<TransitionClass const*>(transition.get());
    if (!object)
        return false;
    NR::ITransitionModuleRef const module = QueryInterfaceRef<NR::ITransitionModule>(object->GetBaseObject());
    // The edge is read from the host now, not from the cached start and end times, which date from
    // the last SetTimes.
    TickTime const edge = atStart ? mTrackItem->GetStart() : mTrackItem->GetEnd();
    TickTime const ticks = TicksFromScriptSeconds(duration);
    // The host answers with a number: zero or more becomes true, a negative one false.
    return LT::SequenceActions::ApplyTransition(
               mParentSequence, mParentTrack, module, edge, ticks, alignment, flag, true, false)
        >= 0;
}

// This is the video form, which scripts call as addVideoTransition. When they give the transition
// alone, it goes at the end of the item, lasting 2 seconds with alignment 0.5.
bool TrackItemObject::AddTransition(
    ObjectPtr const& transition, bool atStart, double duration, float alignment, bool flag)
{
    return PlaceTransition<VideoTransitionObject>(transition, atStart, duration, alignment, flag);
}

bool TrackItemObject::AddAudioTransition(
    ObjectPtr const& transition, bool atStart, double duration, float alignment, bool flag)
{
    return PlaceTransition<AudioTransitionObject>(transition, atStart, duration, alignment, flag);
}

// True says that the command was issued; what SlipItems made of it is not passed on. Slide and
// Roll answer in the same way.
bool TrackItemObject::Slip(double seconds, bool flag)
{
    TickTime const ticks = TicksFromScriptSeconds(seconds);
    LT::SequenceActions::SlipItems(mParentSequence, SingleItemSelection(), ticks, flag);
    return true;
}

bool TrackItemObject::Slide(double seconds, bool flag)
{
    TickTime const ticks = TicksFromScriptSeconds(seconds);
    LT::SequenceActions::SlideItems(mParentSequence, SingleItemSelection(), ticks, flag);
    return true;
}

bool TrackItemObject::Roll(double seconds, bool atStart, bool flag)
{
    TickTime const ticks = TicksFromScriptSeconds(seconds);
    LT::SequenceActions::RollItems(mParentSequence, SingleItemSelection(), EdgeOf(atStart), ticks, flag);
    return true;
}

// Zero offsets keep the video and audio tracks as they are. Like MoveToTrack, this moves the
// current selection and gives false when that is empty.
bool TrackItemObject::MoveInTrack(double seconds)
{
    return MoveToTrack(0, 0, seconds);
}

bool TrackItemObject::MoveToTrack(std::int32_t videoTrackOffset, std::int32_t audioTrackOffset, double seconds)
{
    // Converted before the selection is looked at, so a time that gives no tick count fails even
    // when nothing is selected.
    TickTime const ticks = TicksFromScriptSeconds(seconds);
    MK::ITrackItemSelectionRef const selection = CurrentSelection();
    if (!selection)
        return false;
    // The sequence is passed twice, as both source and target, so the move stays within it.
    LT::SequenceActions::MoveItems(mParentSequence, mParentSequence, selection, ticks, videoTrackOffset,
        audioTrackOffset, false, false, true, true, false, true, false, MK::ICompoundActionRef());
    return true;
}

bool TrackItemObject::SetName(UTF16String const& name)
{
    // No cached name needs a refresh afterwards, because GetName asks the clip at each call.
    LT::SequenceActions::RenameTrackItem(mParentSequence, mTrackItem, MK::ITrackItemGroupRef(), name);
    return true;
}

bool TrackItemObject::RemoveEffects(bool flag1, bool flag2, bool flag3, bool flag4, bool flag5)
{
    LT::SequenceActions::ClearTrackItemEffects(
        mParentSequence, SingleItemSelection(), flag1, flag2, flag3, flag4, flag5, false);
    return true;
}

bool TrackItemObject::Remove()
{
    LT::SequenceActions::RemoveItems(mParentSequence, SingleItemSelection(), true, true, false, LT::GetProject());
    return true;
}

bool TrackItemObject::SetSpeed(float speed, float duration, bool firstFlag, bool secondFlag)
{
    TickTime const ticks = TicksFromFloat(duration);
    // 0 keeps what the host proposes; otherwise the speed is one the host's dialog takes and the
    // duration is a length. Anything else is refused before the host is asked.
    bool const speedTaken = speed == 0.0f || (speed >= kSlowestSpeed && speed <= kFastestSpeed);
    // Speeds 0.5 and 100 pass, while 0.005 and -1 are refused. A speed that is not a number fails
    // every comparison and is refused too. A duration of zero passes and leaves the host's.
    if (!speedTaken || ticks < kelmediatypes::kTime_Zero)
        return false;
    MK::ITrackItemSelectionRef const selection = CurrentSelection();
    if (!selection || !LT::QueryClipSpeed(mParentSequence, selection))
        return false;
    // The dialog lives on this stack frame and the host gets a bare pointer to it, so it must not
    // be kept beyond the call.
    ClipSpeedDialog dialog(speed, ticks, firstFlag, secondFlag);
    LT::DoClipSpeed(
        TVN::Application::Instance().GetMainCommander(), LT::GetProject(), mParentSequence, selection, true, &dialog);
    return true;
}

// Common path of TimeStretch and Trim, which differ in the flags they hand over. The parameter is
// a reference to an array of exactly six, so a table of another length does not compile.
bool TrackItemObject::TrimSelection(bool atStart, float seconds, bool const (&flags)[6])
{
    TickTime const ticks = TicksFromFloat(seconds);
    MK::ITrackItemSelectionRef const selection = CurrentSelection();
    if (!selection)
        return false;
    LT::SequenceActions::TrimItems(mParentSequence, selection, EdgeOf(atStart), ticks, flags[0], flags[1], flags[2],
        flags[3], flags[4], flags[5], MK::ICompoundActionRef());
    return true;
}

bool TrackItemObject::TimeStretch(bool atStart, float seconds)
{
    return TrimSelection(atStart, seconds, kTimeStretchFlags);
}

bool TrackItemObject::Trim(bool atStart, float seconds)
{
    return TrimSelection(atStart, seconds, kTrimFlags);
}

bool TrackItemObject::UnlinkVideoAudio()
{
    // The broadcast must come first: it asks for the workspace manager to become the command
    // target, and GetTarget then reads the target. The other way round, the command would go to
    // whatever was the target before.
    kelcore::messaging::BroadcastMessage(QPV::kStation_Workspace, TVN::AutomationSetTargetWorkspaceManager());
    TVN::Commander* const target = TVN::Commander::GetTarget();
    if (!target)
        return false;
    // The answer is whether the command was accepted for posting, not whether video and audio have
    // been unlinked.
    return target->PostCommand(TVN::Command(kUnlinkVideoAudioCommand));
}

bool TrackItemObject::SelectTrackItem(bool addToSelection)
{
    LT::SelectItemInTimeline message;
    message.mItem = mTrackItem;
    message.mAddToSelection = addToSelection;
    kelcore::messaging::BroadcastMessage(LT::kStation_TestAutomation, message);
    // Reads the selection back after the broadcast, so the answer is the state the sequence
    // reports and not merely that the message was sent.
    return IsSelected();
}

bool TrackItemObject::IsSelected()
{
    return !mParentSequence->GetCurrentSelection()->FindItem(mTrackItem, true).IsNull();
}

bool TrackItemObject::DoubleClickItem()
{
    // The selection is replaced by this item before it is opened. The answer is not used here; the
    // check for an empty selection below decides whether there is something to open.
    SelectTrackItem(false);
    MK::ITrackItemSelectionRef const selection = CurrentSelection();
    if (!selection)
        return false;
    LT::OpenTrackItemSelection(LT::GetProject(), mParentSequence, selection, false, MK::IUndoStackRef());
    return true;
}

bool TrackItemObject::InstantMovieBreakApart()
{
    bool accepted = false;
    // A missing timeline view, or one whose UI object is not such a window, leaves the answer
    // false.
    if (QPV::View* const view = QPV::ViewFactory::Instance().GetView(QPV::kTimelineViewID))
        if (auto* const window = dynamic_cast<TVN::WindowImpl*>(view->GetUIObject()))
            accepted = window->PostCommand(TVN::Command(kBreakApartMovieCommand));
    // The refresh is posted whether or not the command was accepted, and after it.
    kelcore::messaging::PostMessageToUIThread(
        LT::kStation_TestAutomation, LT::AutomationRefreshSequenceTracks(), false);
    return accepted;
}

// Offered to scripts on gaps alone, through kGapRows, so the item is expected to be an empty
// stretch of the track.
bool TrackItemObject::RippleDelete()
{
    LT::SequenceActions::RippleDeleteEmptyItem(mParentSequence, mTrackItem);
    return true;
}

}  // namespace KVR::DOM
