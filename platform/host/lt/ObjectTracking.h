#pragma once

#include <cstdint>
#include <vector>

#include "kelcore/UTF16String.h"
#include "kelcore/geom/Rect.h"
#include "kelcore/messaging/TypedMessage.h"
#include <boost/shared_ptr.hpp>

#include "mk/DataWriter.h"
#include "mk/IMasterClip.h"
#include "mk/Refs.h"

// The host's object tracking: what the timeline and the monitor hear, and what they tell.
namespace LT {

// Sequence activation: tracking mode queries, object selection and drops on the monitor.
inline char const* const kStation_SequenceActivation = "LT.SequenceActivation";
inline char const* const kStation_ObjectTrackingActivation = "LT.ObjectTrackingActivation";

// The answer goes into the "AutoObjectTrackMode" record.
struct QueryAutomationObjectTrackMode : kelcore::messaging::TypedMessage<QueryAutomationObjectTrackMode> {
    static constexpr char const* kTypeName = "LT::QueryAutomationObjectTrackMode";
};

// The answer goes into the "ManualObjectTrackMode" record.
struct QueryAutomationManualObjectTrackMode : kelcore::messaging::TypedMessage<QueryAutomationManualObjectTrackMode> {
    static constexpr char const* kTypeName = "LT::QueryAutomationManualObjectTrackMode";
};

// Leaves object tracking.
struct DeselectFilterMessage : kelcore::messaging::TypedMessage<DeselectFilterMessage> {
    static constexpr char const* kTypeName = "LT::DeselectFilterMessage";
};

// Selects the tracked object under the point (x, y in pixels) at the clip's frame.
struct AutomationSelectObject : kelcore::messaging::TypedMessage<AutomationSelectObject> {
    static constexpr char const* kTypeName = "LT::AutomationSelectObject";
    std::uint32_t mX = 0;
    std::uint32_t mY = 0;
    std::uint32_t mFrame = 0;
};

// Asks a panel of the edit workspace to pick its item of that name.
struct AutomationStartDragItem : kelcore::messaging::TypedMessage<AutomationStartDragItem> {
    static constexpr char const* kTypeName = "LT::AutomationStartDragItem";
    kelcore::UTF16String mName;
};

// Drops a master clip on the monitor at the point, from the frame on.
struct AutomationDropObject : kelcore::messaging::TypedMessage<AutomationDropObject> {
    static constexpr char const* kTypeName = "LT::AutomationDropObject";
    std::uint32_t mFrame = 0;
    kelcore::classref::InterfaceRef<MK::IMasterClip> mMasterClip;
    std::uint32_t mX = 0;
    std::uint32_t mY = 0;
};

// The tracked rectangles of the media at the clip frame: x, y, width and height as fractions
// of the frame.
void GetRectangleList(std::uint32_t mediaId, std::uint32_t frame, std::vector<kelcore::geom::RectT<float>>& list);

namespace ObjTrack {

std::uint32_t GetNumTrackingObjects(MK::ITrackItemRef const& item);
// One text per tracked object: "<object>:<first frame>-<last frame>", frames of the clip.
void GetObjectFrameMap(MK::ITrackItemRef const& item, std::vector<kelcore::UTF16String>& frames);
// Writes the item's tracked objects into the node, one numbered "TrackedObject" each with its
// rectangles by clip frame; false, writing nothing, when the item tracks no object.
bool DumpObjectTrackData(boost::shared_ptr<MK::DataWriter>& node, MK::ITrackItemRef const& item);

}  // namespace ObjTrack
}  // namespace LT
