// The object-tracking members of a clip item: commands to the monitor on the tracked objects
// (for a selected item in tracking mode) and reads of the clip's tracking data.
#include <limits>

#include "DOM/HostCommands.h"
#include "DOM/project/RepositoryRecord.h"
#include "DOM/timeline/TrackItemObject.h"
#include "kelcore/messaging/Station.h"
#include "lt/AutoEdit.h"
#include "lt/ObjectTracking.h"
#include "lt/ScriptActions/PrimitiveData.h"
#include "lt/ScriptActions/TypeKeys.h"
#include "mk/IChildClip.h"
#include "mk/IClipTrackItem.h"
#include "mk/IMasterClip.h"
#include "mk/ISequence.h"
#include "mk/IVideoClip.h"
#include "mk/MediaType.h"
#include "nql/HandlerIDs.h"
#include "tvn/Command.h"

namespace KVR::DOM {

using kelcore::classref::QueryInterfaceRef;
namespace actions = LT::ScriptActions;

namespace {

// Both commands go to the same monitor handler through HandToPanel, so the number alone decides
// which of the two runs.
constexpr std::int32_t kDeleteObjectCommand = 6833;
constexpr std::int32_t kShowAllCommand = 6834;
constexpr std::int32_t kDeleteMenuIndex = 0;
// Positions in the four-value array that GetFrameRect fills; GetObjectData reads only these two of
// the four.
constexpr std::size_t kFrameWidth = 2;
constexpr std::size_t kFrameHeight = 3;

// These texts reach the script as the text of a failed result. They have static storage, so
// TrackingRefusal can return a plain pointer that nobody has to free.
char16_t const kNotSelectedText[] = u"Error: TrackItem is not Selected.";
char16_t const kNotTrackingText[] = u"Error: Application is not in Object Tracking mode.";


// A pixel position: truncated toward zero, clamped into the unsigned range, not a number as 0.
unsigned int Pixel(float value)
{
    // The negated comparison also catches a value that is not a number, because every ordered
    // comparison with one is false; writing value <= 0 would let it through to the cast.
    if (!(value > 0.0f))
        return 0;
    // As a float the largest 32-bit unsigned value rounds up to 4294967296, so >= stops every
    // value the cast below could not represent. Converting such a value would be undefined
    // behaviour.
    if (value >= static_cast<float>(std::numeric_limits<unsigned int>::max()))
        return std::numeric_limits<unsigned int>::max();
    return static_cast<unsigned int>(value);
}

}  // namespace

// The member holds a reference of its own, so the returned object outlives the call even if the
// script drops it. The next command replaces it here, whether that command succeeds or is refused.
ObjectPtr TrackItemObject::KeepResult(bool status, UTF16String const& text)
{
    mLastResult.reset(new ResultObject(status, text));
    return mLastResult;
}

bool TrackItemObject::IsObjectTracking()
{
    // The question goes out as a broadcast and the reply comes back through this object: it is
    // recorded under the type key first, then read once the broadcast returns. The record has to
    // exist before the message is sent.
    kelcore::classref::InterfaceRef<actions::PrimitiveData> const answer(new actions::PrimitiveData);
    RepositoryRecord const record(actions::typeAutoObjectTrackMode, actions::AutomationDataRef(answer.Get()));
    kelcore::messaging::BroadcastMessage(LT::kStation_SequenceActivation, LT::QueryAutomationObjectTrackMode());
    return answer->GetBool();
}

// Why a tracking command cannot run now: the item is not selected or the host is not tracking;
// null when it can.
char16_t const* TrackItemObject::TrackingRefusal()
{
    // Selection is tested first, so an item that is neither selected nor in tracking mode reports
    // the selection text, and the tracking query is not broadcast for it.
    if (!IsSelected())
        return kNotSelectedText;
    if (!IsObjectTracking())
        return kNotTrackingText;
    return nullptr;
}

ObjectPtr TrackItemObject::SelectObject(unsigned int first, unsigned int second, unsigned int third)
{
    if (char16_t const* const refusal = TrackingRefusal())
        return KeepResult(false, refusal);
    LT::AutomationSelectObject message;
    message.mX = first;
    message.mY = second;
    message.mFrame = third;
    // The broadcast gives nothing back that is checked here, so the true status below means that
    // the message was sent, not that an object was found at the position.
    kelcore::messaging::BroadcastMessage(LT::kStation_SequenceActivation, message);
    return KeepResult(true, u"");
}

ObjectPtr TrackItemObject::DeleteObject()
{
    if (char16_t const* const refusal = TrackingRefusal())
        return KeepResult(false, refusal);
    kelcore::classref::InterfaceRef<actions::PrimitiveData> const menu(new actions::PrimitiveData);
    menu->SetInt(kDeleteMenuIndex);
    // Declared outside the inner block so that the outcome survives it. The block keeps the menu
    // index recorded just for the duration of the command, which takes no index as an argument.
    bool accepted = false;
    {
        RepositoryRecord const record(actions::typeDeleteObjectMenuIndex, actions::AutomationDataRef(menu.Get()));
        accepted = HandToPanel(NQL::kMonitorHandlerID, kDeleteObjectCommand);
    }
    // A command that the panel does not accept gives a false status with an empty text; only the
    // two refusals carry a message.
    return KeepResult(accepted, u"");
}

ObjectPtr TrackItemObject::ObjectTrackingShowAll()
{
    if (char16_t const* const refusal = TrackingRefusal())
        return KeepResult(false, refusal);
    return KeepResult(HandToPanel(NQL::kMonitorHandlerID, kShowAllCommand), u"");
}

std::vector<unsigned int> TrackItemObject::GetObjectData(unsigned int frame)
{
    MK::IClipTrackItemRef const clipItem = QueryInterfaceRef<MK::IClipTrackItem>(mTrackItem);
    MK::IChildClipRef const child = clipItem->GetChildClip();
    MK::IMasterClipRef const master = child->GetMasterClip();
    std::vector<kelcore::geom::RectT<float>> rectangles;
    LT::GetRectangleList(LT::AutoEdit::GetVCWMediaIdForMasterClip(master), frame, rectangles);
    std::vector<unsigned int> data;
    // Without rectangles the result is empty and the video clip is never asked for its frame.
    if (rectangles.empty())
        return data;
    MK::IVideoClipRef const video = QueryInterfaceRef<MK::IVideoClip>(master->GetClip(MK::kMediaType_Video, 0));
    std::int32_t rect[4] = {};
    video->GetFrameRect(rect);
    float const width = static_cast<float>(rect[kFrameWidth]);
    float const height = static_cast<float>(rect[kFrameHeight]);
    for (kelcore::geom::RectT<float> const& r : rectangles) {
        // Each rectangle adds two numbers, horizontal then vertical, so the list is always even in
        // length. The sum works out as (a + c / 2) * width: with a = 0.25, c = 0.5 and a width of
        // 1920 it is 1.0 * 1920 * 0.5 = 960.
        data.push_back(Pixel((r.c + r.a + r.a) * width * 0.5f));
        data.push_back(Pixel((r.d + r.b + r.b) * height * 0.5f));
    }
    return data;
}

unsigned int TrackItemObject::GetNumMotionTrackObjects()
{
    return LT::ObjTrack::GetNumTrackingObjects(mTrackItem);
}

std::vector<UTF16String> TrackItemObject::GetObjectFrameMap()
{
    std::vector<UTF16String> frames;
    LT::ObjTrack::GetObjectFrameMap(mTrackItem, frames);
    return frames;
}

}  // namespace KVR::DOM
