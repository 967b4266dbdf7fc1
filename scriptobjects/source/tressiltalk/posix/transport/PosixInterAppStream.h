#pragma once
#include "BaseInterAppStream.h"
#include "RemotePortTable.h"
#include "SoVector.h"

#include <cstdint>
#include <memory>
#include <string>

namespace vnos {
class LocalPort;
}  // namespace vnos

// The transport over the platform's message ports. The stream serves the local port of
// its name, when nobody serves that name yet; what others post to it is taken in only
// while a thread asks for it (messagePending, waitForMessage), by running that thread's
// run loop in the stream's private mode. Posts carry one whole text each way, without
// reply; the texts posted to one target arrive in the order they were posted.
class PosixInterAppStream : public BaseInterAppStream {
public:
    // One posted block as it arrived.
    struct DataRef : public VlObjects::SoHeap {
        std::string bytes;
    };

    // The private run-loop mode in which the stream's port is polled.
    static const char* const kRunLoopMode;
    // How much one stream takes in before its blocks are received; the rest waits with
    // the senders.
    static constexpr long kMaxPendingBlocks = 1024;
    static constexpr long kMaxPendingBytes = 64L << 20;
    // What one call reads at most, whole blocks or not.
    static constexpr std::uint64_t kMaxBytesPerCall = 16u << 20;

    explicit PosixInterAppStream(const VlObjects::SoString& name);
    ~PosixInterAppStream() override;

    bool isGood() const override;
    bool send(const VlObjects::SoString& target, const VlObjects::SoString& text) const override;
    Posted post(const VlObjects::SoString& target, const VlObjects::SoString& text) const override;
    bool flush() const override;
    bool receive() override;
    bool messagePending() const override;
    bool canOpen(const VlObjects::SoString& name) const override;
    bool waitForMessage(long milliseconds) const override;

private:
    void arrived(std::string& block);
    bool takeIn(double firstWaitSeconds) const;
    bool isFull() const;
    // Port names are ASCII, as the platform's port names are.
    static bool isPortName(const VlObjects::SoString& name);
    std::string portName(const VlObjects::SoString& name) const;

    std::unique_ptr<vnos::LocalPort> mLocalPort;
    mutable VlObjects::SoVector<DataRef> mArrivals;
    mutable long mPendingBytes;
    VlObjects::SoLockable mSendLock;
    VlObjects::SoString mRunLoopMode;
    // The connections to the targets, under the send lock.
    mutable RemotePortTable mRemotes;
};
