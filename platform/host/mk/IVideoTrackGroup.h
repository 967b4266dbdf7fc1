#pragma once

#include <cstdint>
#include <vector>

#include "kelcore/classref/Unknown.h"
#include "kelcore/utility/Guid.h"
#include "kelmediatypes/TickTime.h"

namespace MK {

enum RenderSegmentKind : std::int32_t { kRenderSegment_Empty = 1, kRenderSegment_Bar = 2 };

// One stretch of the render bar as the video track group reports it.
struct RenderSegment {
    std::int64_t start;
    std::int64_t end;   // kelmediatypes::kTime_Max for a stretch open to the end
    std::int32_t kind;  // 1 empty, 2 a render bar
    bool rendered;      // for a render bar: green (rendered) rather than red
};
static_assert(sizeof(RenderSegment) == 24, "the host's segment records are 24 bytes apart");

using RenderSegmentList = std::vector<RenderSegment>;

// What the video tracks of a sequence offer besides their tracks: the render bar.
class IVideoTrackGroup : public kelcore::classref::Unknown {
public:
    static inline kelcore::classref::InterfaceID const kInterfaceID
        = kelcore::utility::Guid::FromString("7C1E5A0B-3D84-4F62-9A51-2E6B0C9D8F13");

    // Appends the segments that overlap the range, in time order, as the host keeps them.
    virtual void GetRenderSegments(
        kelmediatypes::TickTime start, kelmediatypes::TickTime end, RenderSegmentList& segments) const = 0;

protected:
    ~IVideoTrackGroup() override = default;
};

}  // namespace MK
