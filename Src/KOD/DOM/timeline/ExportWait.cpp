/*
 * Waits by alternating a completion test with a 250 millisecond run of the event loop, with time
 * measured in ticks of a sixtieth of a second.
 */
#include "DOM/timeline/ExportWait.h"

#include <cstdint>

#include "DOM/project/AutomationResult.h"
#include "WaitForTime.h"
#include "carbon/CarbonEvents.h"

namespace KVR::DOM {
namespace {

constexpr unsigned int kSliceMilliseconds = 250;
constexpr std::uint64_t kTicksPerSecond = 60;
constexpr std::uint64_t kMillisecondsPerSecond = 1000;

// The product is 64 bits wide; 250 milliseconds give 15 ticks.
UInt32 TicksFor(unsigned int milliseconds)
{
    return static_cast<UInt32>(kTicksPerSecond * milliseconds / kMillisecondsPerSecond);
}

}  // namespace

bool WaitForOperationComplete(unsigned int limitMilliseconds)
{
    UInt32 const start = TickCount();
    UInt32 const limit = TicksFor(limitMilliseconds);
    UInt32 const slice = TicksFor(kSliceMilliseconds);
    while (!IsOperationComplete()) {
        // Unsigned subtraction keeps the elapsed time right when the tick count wraps.
        if (TickCount() - start >= limit)
            return false;
        UInt32 const sliceStart = TickCount();
        KVR::UTIL::WaitForTime(kSliceMilliseconds);
        if (TickCount() - sliceStart < slice && !IsOperationComplete())
            return false;
    }
    return true;
}

}  // namespace KVR::DOM
