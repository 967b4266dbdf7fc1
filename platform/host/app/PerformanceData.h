#pragma once
// What the host's player and renderer gather for automated measurements while logging is on.

#include <cstdint>
#include <vector>

namespace host {

// Gathering happens only while the debug database's performance-logging switch is on, as in a
// host; the collections are YRL::AutomationDataCollector's.
class PerformanceData {
public:
    // One playback that ended: its frames, how long it ran and the frame shown at each tick.
    static void GatherPlayback(std::int64_t frames, std::uint64_t milliseconds, std::vector<std::int64_t> const& shown);
    // One render of previews: the segments it rendered.
    static void GatherRender(std::size_t segments);
};

}  // namespace host
