// Adding a project item's clip to the track, and following the settings overwrites the host
// may run meanwhile.
#include <boost/intrusive_ptr.hpp>

#include "DOM/ScriptSeconds.h"
#include "DOM/project/ProjectItemObject.h"
#include "DOM/timeline/TrackObject.h"
#include "WaitForTime.h"
#include "kelcore/classref/ClassRegistry.h"
#include "kelcore/messaging/Station.h"
#include "lt/AddItems.h"
#include "lt/AutomationMessages.h"
#include "lt/OverwriteMessages.h"
#include "mk/IClipProjectItem.h"
#include "mk/IMasterClip.h"
#include "mk/IProjectItem.h"
#include "mk/ISequence.h"
#include "mk/ISourceFactory.h"
#include "mk/ITrack.h"
#include "mk/TrackItemSelectionFactory.h"
#include "nql/ApplyFilterOnSelection.h"

namespace KVR::DOM {

using kelcore::classref::QueryInterfaceRef;

namespace {

kelcore::utility::Guid const kAudioSourceFactoryClassID
    = kelcore::utility::Guid::FromString("5CC3ADF1-363F-4987-AA9F-D50918CFAE31");

// One slice of the wait for an overwrite to end, and how many slices the wait takes at most (three
// minutes of the host clock): an overwrite whose done message never comes must not hold the
// script forever.
constexpr unsigned int kOverwriteSliceMilliseconds = 2000;
constexpr unsigned int kMaxOverwriteSlices = 90;

constexpr MK::TrackItemSelectionMode::Type kSelectionMode = 0;

}  // namespace

void TrackObject::StartListening()
{
    kelcore::messaging::AddListener(LT::kStation_ProjectOverwrite, this);
    kelcore::messaging::AddListener(LT::kStation_SequenceOverwrite, this);
    mListening = true;
}

void TrackObject::StopListening()
{
    if (!mListening)
        return;
    kelcore::messaging::RemoveListener(LT::kStation_ProjectOverwrite, this);
    kelcore::messaging::RemoveListener(LT::kStation_SequenceOverwrite, this);
    mListening = false;
}

bool TrackObject::AddClip(ObjectPtr const& projectItem, double seconds, bool flag1, bool flag2, bool flag3, bool flag4)
{
    // A time no tick count holds fails before the host hears of the add.
    kelmediatypes::TickTime const ticks = TicksFromScriptSeconds(seconds);
    // The script may drop its last reference to the track while the wait runs its events.
    boost::intrusive_ptr<TrackObject> const self(this);
    boost::intrusive_ptr<ProjectItemObject> const item(dynamic_cast<ProjectItemObject*>(projectItem.get()));
    bool result = false;
    if (item) {
        StartListening();
        try {
            MK::IClipProjectItemRef const clipItem = QueryInterfaceRef<MK::IClipProjectItem>(item->GetBaseObject());
            MK::ISourceFactoryRef const sources
                = kelcore::classref::CreateClassInstanceRef<MK::ISourceFactory>(kAudioSourceFactoryClassID);
            MK::IMasterClipRef const masterClip = clipItem->GetMasterClip();
            MK::ITrackItemSelectionRef const selection = MK::TrackItemSelectionFactory::CreateSelection(
                masterClip, mParentSequence->GetFrameRate(), sources, false, kSelectionMode, true);
            bool const autoFix = NQL::AutoFixUtils::IsAutoFixRequired(mParentSequence, selection);
            bool const solidBackground = flag4 && LT::ClipHasSolidBackground(clipItem->GetMasterClip());
            std::int64_t const index = mTrack->GetIndex();
            LT::SequenceActions::AddItems(mParentSequence, selection, ticks, index, index, flag1, flag2, flag3, true,
                autoFix, LT::TimeRangeList(), solidBackground, false, MK::ICompoundActionRef(), false, false);
            RefreshTrackItems();
            result = true;
        } catch (...) {
            StopListening();
            throw;
        }
    }
    unsigned int slices = 0;
    do {
        KVR::UTIL::WaitForTime(kOverwriteSliceMilliseconds);
        ++slices;
    } while ((mProjectOverwriteRunning || mSequenceOverwriteRunning) && slices < kMaxOverwriteSlices);
    StopListening();
    // Past the bound no done message can reach the track any more: a later add must not wait
    // for this overwrite again.
    mProjectOverwriteRunning = false;
    mSequenceOverwriteRunning = false;
    if (mProjectOverwriteSeen || mSequenceOverwriteSeen)
        kelcore::messaging::PostMessageToUIThread(
            LT::kStation_TestAutomation, LT::AutomationRefreshProjectObject(), false);
    return result;
}

void TrackObject::ListenToMessage(kelcore::messaging::Message const& message)
{
    using kelcore::messaging::MessageCast;
    if (MessageCast<LT::OverwriteProjectWithNewSettings>(message))
        OnProjectMismatchStarted();
    else if (MessageCast<LT::DoneOverwriteProjectWithNewSettings>(message))
        mProjectOverwriteRunning = false;
    else if (MessageCast<LT::OverwriteSequenceWithNewSettings>(message))
        OnSequenceMismatchStarted();
    else if (MessageCast<LT::DoneOverwriteSequenceWithNewSettings>(message))
        mSequenceOverwriteRunning = false;
}

void TrackObject::OnProjectMismatchStarted()
{
    mProjectOverwriteRunning = true;
    mProjectOverwriteSeen = true;
}

void TrackObject::OnSequenceMismatchStarted()
{
    mSequenceOverwriteRunning = true;
    mSequenceOverwriteSeen = true;
}

}  // namespace KVR::DOM
