#pragma once
#include "PosixInterAppStream.h"

// The stream class the factory builds, and the process-wide ping stream: the stream
// through which this process sends everything that goes out of no endpoint (pings,
// probes) and takes in the answers.
class InterAppStream : public PosixInterAppStream {
public:
    explicit InterAppStream(const VlObjects::SoString& name);
    ~InterAppStream() override;

    // The ping stream; when there is none, one is opened under "interappstream-1.0".
    // Null when no stream could be opened. Hold pingLock while using it: init and exit
    // replace it.
    static BaseInterAppStream* get();
    // Taken by everyone who uses the ping stream, so that one ping at a time waits on it.
    static VlObjects::SoLockable& pingLock();

    class InitTerm {
    public:
        // Replaces the ping stream by one named after the application with the suffix
        // "ping"; without a free name there is none.
        static void init(const VlObjects::SoString& name);
        // Closes the ping stream.
        static void exit();
    };
};
