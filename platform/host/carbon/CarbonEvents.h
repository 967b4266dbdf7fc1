#pragma once

// The main-thread event calls that waits use, over host::EventLoop and host::HostClock.

#include <cstdint>

typedef std::uint32_t UInt32;
typedef std::int32_t SInt32;
typedef SInt32 OSStatus;
typedef unsigned char Boolean;
typedef double EventTimeout;  // seconds; 0 means do not wait

typedef struct OpaqueEventRef* EventRef;
typedef struct OpaqueEventTargetRef* EventTargetRef;

struct EventTypeSpec {
    UInt32 eventClass;
    UInt32 eventKind;
};

enum : OSStatus { noErr = 0, paramErr = -50, eventLoopTimedOutErr = -9875, eventNotHandledErr = -9874 };

// Ticks of 1/60 second of the host clock (wrapping).
UInt32 TickCount();

// The target whose handlers are the application's: sending an event to it runs the event.
EventTargetRef GetEventDispatcherTarget();

// Takes the next main-thread event (see host::EventLoop::ReceiveNext). Events of this host carry
// no class or kind, so a type list, when given, does not narrow the choice. A pull without an
// out pointer is refused with paramErr and takes nothing.
OSStatus ReceiveNextEvent(
    UInt32 numTypes, EventTypeSpec const* list, EventTimeout timeout, Boolean pullEvent, EventRef* outEvent);

// Runs the event's handler when the target is the dispatcher target; eventNotHandledErr for
// any other target, paramErr for a null event.
OSStatus SendEventToEventTarget(EventRef event, EventTargetRef target);

void ReleaseEvent(EventRef event);
