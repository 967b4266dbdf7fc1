/*
 * Turns figures from the player and the renderer into text entries of the shared automation data
 * collector, grouped by collection name. Both entry points read the logging switch at each call,
 * so it can be turned on or off while the host runs.
 */
#include "app/PerformanceData.h"

#include <string>

#include "kelcore/debug/DebugDatabase.h"
#include "kelcore/utility/StringConversion.h"
#include "yrl/AutomationDataCollector.h"

namespace host {
namespace {

char const kLoggingKey[] = "Automation.PerfomanceLogging";
kelcore::UTF16String const kStatistics = u"PlayerFramewell.Statistics";
kelcore::UTF16String const kRunningStatistics = u"PlayerFramewell.RunningStatistics";
kelcore::UTF16String const kRenderInfo = u"RenderInfo";

// Without an entry in the debug database the answer is false, so nothing is gathered until someone
// turns logging on.
bool Logging()
{
    return kelcore::debug::DebugDatabase::Instance().GetEntryAs<bool>(kLoggingKey, false);
}

kelcore::UTF16String Number(std::int64_t value)
{
    return kelcore::utility::UTF8to16(std::to_string(value));
}

}  // namespace

void PerformanceData::GatherPlayback(
    std::int64_t frames, std::uint64_t milliseconds, std::vector<std::int64_t> const& shown)
{
    if (!Logging())
        return;
    YRL::AutomationDataCollector& collector = YRL::AutomationDataCollector::Instance();
    collector.Add(kStatistics, u"FramesPlayed", Number(frames));
    collector.Add(kStatistics, u"FramesDropped", u"0");
    collector.Add(kStatistics, u"PlaybackMilliseconds", Number(static_cast<std::int64_t>(milliseconds)));
    // The tick's index is the key, the frame shown the value: frames 0, 3, 6 become "0", "1", "2"
    // with "frame 0", "frame 3", "frame 6".
    for (std::size_t tick = 0; tick < shown.size(); ++tick)
        collector.Add(kRunningStatistics, Number(static_cast<std::int64_t>(tick)), u"frame " + Number(shown[tick]));
}

void PerformanceData::GatherRender(std::size_t segments)
{
    if (!Logging())
        return;
    YRL::AutomationDataCollector& collector = YRL::AutomationDataCollector::Instance();
    collector.Add(kRenderInfo, u"SegmentsRendered", Number(static_cast<std::int64_t>(segments)));
}

}  // namespace host
