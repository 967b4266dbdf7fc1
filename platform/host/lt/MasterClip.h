#pragma once

#include "kelcore/UTF16String.h"
#include "kelcore/utility/Guid.h"
#include "kelmediatypes/FrameRate.h"
#include "kelmediatypes/TickTime.h"
#include "mk/Refs.h"

namespace LT {

// How an in or out point edit treats the linked video and audio of a clip.
enum SplitEdit : std::int32_t { kSplitEdit_Linked = 0, kSplitEdit_Split = 1 };
// How a time is aligned before it is stored: to the start of its frame at the given rate, or
// kept to the tick (audio).
enum Alignment : std::int32_t { kAlignment_Frame = 0, kAlignment_Exact = 1 };

// The command layer's handle on a master clip: its file and still state, and its in and out
// points and duration as undoable edits. Media types are MK::kMediaType_Video,
// MK::kMediaType_Audio or MK::kMediaType_Any; an edit of a type the clip has no media of
// changes nothing. Times are clamped to the clip's media.
class MasterClip {
public:
    explicit MasterClip(MK::IMasterClipRef const& clip);

    void GetFilePath(kelcore::UTF16String& path) const;
    bool IsStill() const;

    void ClearInPoint(kelcore::utility::Guid const& mediaType, SplitEdit split);
    void ClearOutPoint(kelcore::utility::Guid const& mediaType, SplitEdit split);
    void SetInPoint(kelcore::utility::Guid const& mediaType, kelmediatypes::TickTime time, SplitEdit split,
        Alignment alignment, kelmediatypes::FrameRate const& videoRate, kelmediatypes::FrameRate const& audioRate);
    void SetOutPoint(kelcore::utility::Guid const& mediaType, kelmediatypes::TickTime time, SplitEdit split,
        Alignment alignment, kelmediatypes::FrameRate const& videoRate, kelmediatypes::FrameRate const& audioRate);
    // The out point becomes the in point (or the start) plus the duration.
    void SetDuration(kelcore::utility::Guid const& mediaType, kelmediatypes::TickTime duration, SplitEdit split,
        Alignment alignment, kelmediatypes::FrameRate const& videoRate, kelmediatypes::FrameRate const& audioRate);
    void SetAVInPoints(kelmediatypes::TickTime video, kelmediatypes::TickTime audio, Alignment alignment,
        kelmediatypes::FrameRate const& videoRate, kelmediatypes::FrameRate const& audioRate);
    void SetAVOutPoints(kelmediatypes::TickTime video, kelmediatypes::TickTime audio, Alignment alignment,
        kelmediatypes::FrameRate const& videoRate, kelmediatypes::FrameRate const& audioRate);

private:
    MK::IMasterClipRef mClip;
};

}  // namespace LT
