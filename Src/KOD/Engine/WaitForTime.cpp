#include "WaitForTime.h"

#include <cstdint>

#include "VlScript/Engine.h"
#include "carbon/CarbonEvents.h"

namespace KVR::UTIL {
namespace {

// Frees an event taken off the queue, also when its handler throws.
class TakenEvent {
public:
    explicit TakenEvent(EventRef event) : mEvent(event) {}
    ~TakenEvent() { ReleaseEvent(mEvent); }
    TakenEvent(TakenEvent const&) = delete;
    TakenEvent& operator=(TakenEvent const&) = delete;

private:
    EventRef mEvent;
};

}  // namespace

void WaitForTime(unsigned int milliseconds)
{
    UInt32 const start = TickCount();
    // 60 ticks per second; in 64 bits so long waits do not wrap into short ones.
    UInt32 const ticks = static_cast<UInt32>(std::uint64_t {3} * milliseconds / 50);
    for (;;) {
        EventRef event = nullptr;
        EventTargetRef const target = GetEventDispatcherTarget();
        OSStatus const status = ReceiveNextEvent(0, nullptr, 0, true, &event);
        if (status == noErr) {
            TakenEvent const taken(event);
            SendEventToEventTarget(event, target);
        }
        // Elapsed ticks modulo 2^32: a wrap of the counter neither ends the wait early nor prolongs it.
        UInt32 const elapsed = TickCount() - start;
        if (elapsed >= ticks)
            return;
        if (status != noErr && status != eventLoopTimedOutErr)
            return;
        // A script asked to stop ends when it resumes; however long the wait, it must not keep it.
        if (VlScript::Engine::stopRequested())
            return;
    }
}

}  // namespace KVR::UTIL
