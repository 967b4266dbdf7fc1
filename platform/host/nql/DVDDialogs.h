#pragma once

#include <cstdint>

#include "kelcore/UTF16String.h"
#include "nql/Handler.h"

namespace NQL {

// The handler of the DVD layout panel.
inline constexpr HandlerID kDVDLayoutHandlerID = 0x44564C79;  // 'DVLy'

// The values the next run of the automatic DVD-marker dialog starts with: the spacing of the
// markers in seconds (0: one at the start), the most markers to make (0: no limit), and whether
// the markers there are go first.
void SetAutoCreateDVDMarkerDialogParams(std::int32_t spacingSeconds, std::int32_t maximum, bool replace);
// The values the next run of the DVD-marker dialog adds a marker with at the playhead.
void SetEditMarkerDialogParams(std::uint32_t kind, bool flag, kelcore::UTF16String name, double value);

}  // namespace NQL
