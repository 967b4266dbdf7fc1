/*
 * Maps the C-style event calls onto the host's event loop and clock: an event handle is the loop's
 * event pointer under another type, so the loop's rules on releasing apply to it.
 */
#include "carbon/CarbonEvents.h"

#include "base/EventLoop.h"
#include "base/HostClock.h"

namespace {

char sDispatcherTarget;  // only its address matters

EventTargetRef DispatcherTarget()
{
    return reinterpret_cast<EventTargetRef>(&sDispatcherTarget);
}

host::Event* ToEvent(EventRef event)
{
    return reinterpret_cast<host::Event*>(event);
}

}  // namespace

UInt32 TickCount()
{
    return host::HostClock::Instance().TickCount();
}

EventTargetRef GetEventDispatcherTarget()
{
    return DispatcherTarget();
}

OSStatus ReceiveNextEvent(
    UInt32 /*numTypes*/, EventTypeSpec const* /*list*/, EventTimeout timeout, Boolean pullEvent, EventRef* outEvent)
{
    if (outEvent)
        *outEvent = nullptr;
    // Checked before the loop is asked, since a pulled event with nowhere to go could not be
    // released.
    if (pullEvent && !outEvent)
        return paramErr;
    host::Event* event = nullptr;
    // The codes pass through unchanged, as kNoError and kTimedOut have the values of noErr and
    // eventLoopTimedOutErr.
    int const status = host::EventLoop::Instance().ReceiveNext(timeout, pullEvent != 0, event);
    if (outEvent)
        *outEvent = reinterpret_cast<EventRef>(event);
    return status;
}

OSStatus SendEventToEventTarget(EventRef event, EventTargetRef target)
{
    if (!event)
        return paramErr;
    if (target != DispatcherTarget())
        return eventNotHandledErr;
    host::EventLoop::Instance().Dispatch(ToEvent(event));
    return noErr;
}

void ReleaseEvent(EventRef event)
{
    host::EventLoop::Instance().Release(ToEvent(event));
}
