#pragma once

#include <cstdint>
#include <optional>

#include "kelcore/UTF16String.h"
#include "kelcore/utility/Guid.h"

namespace host::model {

// What a stretch of the timeline's render bar shows.
enum RenderSegmentKind : std::int32_t { kRenderSegmentEmpty = 1, kRenderSegmentBar = 2 };

// A stretch of the render bar: empty, or a bar that is green once its preview is rendered and
// red until then.
struct RenderSegment {
    std::int64_t start = 0;
    std::int64_t end = 0;
    std::int32_t kind = kRenderSegmentEmpty;
    bool rendered = false;

    friend bool operator==(RenderSegment const& a, RenderSegment const& b)
    {
        return a.start == b.start && a.end == b.end && a.kind == b.kind && a.rendered == b.rendered;
    }
};

// The part of the timeline that rendering and export work on.
struct WorkArea {
    std::int64_t in = 0;
    std::int64_t out = 0;
};

// The settings a sequence is made with, and how its times are shown.
struct SequenceSettings {
    std::uint32_t frameWidth = 1920;
    std::uint32_t frameHeight = 1080;
    std::uint32_t pixelAspectNumerator = 1;
    std::uint32_t pixelAspectDenominator = 1;
    std::uint32_t fieldType = 0;                // 0 progressive, 1 upper field first, 2 lower
    std::int64_t audioFrameDuration = 5292000;  // one sample at 48 kHz, in ticks
    std::uint32_t videoDisplayFormat = 105;     // kelmediatypes::TimeDisplay: drop-frame 30 timecode
    std::uint32_t audioDisplayFormat = 200;     // kelmediatypes::TimeDisplay: samples
    kelcore::UTF16String previewPresetPath;     // empty: the host's default preview settings
    std::uint32_t previewPresetCodec = 0;       // the preset's codec as a four-character code
    std::optional<kelcore::utility::Guid> editingMode;
};

}  // namespace host::model
