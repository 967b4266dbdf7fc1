/*
 * Serves one local message port for incoming texts and posts outgoing ones through the connections
 * in a RemotePortTable. The constructor claims the port or leaves mLocalPort null, after which the
 * stream is not good and can neither send nor take in. Incoming data moves in two steps: takeIn
 * runs the calling thread's run loop, which hands blocks to arrived for queueing, and receive then
 * passes the oldest one to appendBlock. The stream's own lock guards the arrivals and mSendLock
 * the connections, so a thread waiting for data does not hold up senders.
 */
#include "PosixInterAppStream.h"

#include "ObjectLock.h"
#include "TressilTalkLog.h"
#include "TressilTalkWaitTimes.h"
#include "ports/LocalPort.h"
#include "ports/PortFolder.h"
#include "ports/RunLoop.h"

#include <exception>

using VlObjects::ObjectLock;
using VlObjects::SoString;

const char* const PosixInterAppStream::kRunLoopMode = "Tam_and_Lorn_TressilTalk";

PosixInterAppStream::PosixInterAppStream(const SoString& name)
    : BaseInterAppStream(name), mPendingBytes(0), mRunLoopMode(kRunLoopMode)
{
    if (!isPortName(name))
        return;
    const std::string port = portName(name);
    if (vnos::RemotePort::isServed(port))
        return;
    // The port is attached to a thread's run loop only while that thread takes data in, so
    // that no other thread ever polls it.
    mLocalPort = vnos::LocalPort::create(port, [this](std::string& block) { arrived(block); });
}

PosixInterAppStream::~PosixInterAppStream()
{
    ObjectLock lock(this);
    // removeAt gives null once the list is empty, which ends the loop.
    while (DataRef* ref = mArrivals.removeAt(0))
        delete ref;
    if (mLocalPort) {
        vnos::RunLoop::current().forget(mLocalPort.get());
        mLocalPort.reset();
    }
    ObjectLock sendLock(mSendLock);
    mRemotes.clear();
}

bool PosixInterAppStream::isGood() const
{
    return mLocalPort != nullptr;
}

// An empty name passes. Without the cast a byte such as 0xC3 would be negative where char is
// signed and slip under 0x80.
bool PosixInterAppStream::isPortName(const SoString& name)
{
    for (const char* c = name.text(); *c != '\0'; ++c)
        if (static_cast<unsigned char>(*c) >= 0x80)
            return false;
    return true;
}

std::string PosixInterAppStream::portName(const SoString& name) const
{
    const SoString& prefix = getPortNamePrefix();
    return std::string(prefix.text(), static_cast<std::size_t>(prefix.length()))
        + std::string(name.text(), static_cast<std::size_t>(name.length()));
}

// Runs inside takeIn, on the thread that already holds this lock, so the lock has to be
// re-entrant.
void PosixInterAppStream::arrived(std::string& block)
{
    ObjectLock lock(this);
    DataRef* ref = new DataRef;
    // Counted before the swap, after which block no longer holds the bytes.
    mPendingBytes += static_cast<long>(block.size());
    ref->bytes.swap(block);
    reuseBuffer(block);
    mArrivals.append(ref);
}

bool PosixInterAppStream::isFull() const
{
    return mArrivals.count() >= kMaxPendingBlocks || mPendingBytes >= kMaxPendingBytes;
}

bool PosixInterAppStream::takeIn(double firstWaitSeconds) const
{
    if (!mLocalPort)
        return false;
    ObjectLock lock(this);
    vnos::LocalPort* port = mLocalPort.get();
    const std::string mode(mRunLoopMode.text());
    vnos::RunLoop& loop = vnos::RunLoop::current();
    // A nested call on this thread finds the port attached and leaves it so; the call that
    // attached it detaches it.
    const bool attached = !loop.containsSource(port, mode);
    if (attached)
        loop.addSource(port, mode);
    try {
        if (firstWaitSeconds > 0 && mArrivals.count() == 0)
            loop.runInMode(mode, firstWaitSeconds, true);
        // Never waits again: runs once more only while data keeps coming, parts of blocks too,
        // so that senders find room while this thread is busy with what came.
        const std::uint64_t start = port->bytesRead();
        long before;
        std::uint64_t bytesBefore;
        // The byte count catches a large block still coming in parts: mArrivals stays at, say, 3
        // while bytesRead grows, and the loop goes on. It ends when a run brings nothing, the
        // queue is full, or 16 MiB have been read since start.
        do {
            before = mArrivals.count();
            bytesBefore = port->bytesRead();
            if (isFull() || bytesBefore - start >= kMaxBytesPerCall)
                break;
            loop.runInMode(mode, 0, false);
        } while (mArrivals.count() > before || port->bytesRead() > bytesBefore);
    } catch (const std::exception& thrown) {
        // A failure inside the run loop ends it; what has arrived stays.
        VlObjects::SoString line("run loop of ");
        line << getName() << " failed: " << thrown.what();
        TressilTalkUtils::logText(line);
    } catch (...) {
        VlObjects::SoString line("run loop of ");
        line << getName() << " failed";
        TressilTalkUtils::logText(line);
    }
    if (attached)
        loop.removeSource(port, mode);
    return mArrivals.count() > 0;
}

bool PosixInterAppStream::messagePending() const
{
    return takeIn(0);
}

bool PosixInterAppStream::waitForMessage(long milliseconds) const
{
    // 250 becomes 0.25 seconds; zero or less collects what is there without waiting.
    return takeIn(milliseconds > 0 ? milliseconds / 1000.0 : 0);
}

bool PosixInterAppStream::receive()
{
    if (!mLocalPort)
        return false;
    ObjectLock lock(this);
    DataRef* ref = mArrivals.removeAt(0);
    if (ref == nullptr)
        return false;
    // Makes room again under kMaxPendingBytes; the block has left the queue even when appendBlock
    // turns it down.
    mPendingBytes -= static_cast<long>(ref->bytes.size());
    const bool appended = appendBlock(ref->bytes);
    delete ref;
    return appended;
}

bool PosixInterAppStream::send(const SoString& target, const SoString& text) const
{
    if (!mLocalPort || !isPortName(target))
        return false;
    const std::string port = portName(target);
    ObjectLock sendLock(mSendLock);
    vnos::RemotePort* remote = mRemotes.get(port);
    if (remote == nullptr)
        return false;
    const bool sent = remote->send(
        text.text(), static_cast<std::size_t>(text.length()), TressilTalkData::WaitTimes::sendTimeoutSeconds());
    // Dropped so that the next send opens a fresh connection; the table keeps it while a block is
    // under way.
    if (!sent)
        mRemotes.close(port);
    return sent;
}

BaseInterAppStream::Posted PosixInterAppStream::post(const SoString& target, const SoString& text) const
{
    if (!mLocalPort || !isPortName(target))
        return Posted::kRefused;
    const std::string port = portName(target);
    ObjectLock sendLock(mSendLock);
    vnos::RemotePort* remote = mRemotes.get(port);
    if (remote == nullptr)
        return Posted::kRefused;
    switch (remote->post(text.text(), static_cast<std::size_t>(text.length()))) {
    case vnos::Posted::kTaken:
        return Posted::kHandedOver;
    // Busy keeps the connection, so the caller can post the text again later; a refusal falls out
    // of the switch and closes it.
    case vnos::Posted::kBusy:
        return Posted::kBusy;
    case vnos::Posted::kRefused:
        break;
    }
    mRemotes.close(port);
    return Posted::kRefused;
}

bool PosixInterAppStream::flush() const
{
    ObjectLock sendLock(mSendLock);
    return mRemotes.flush();
}

bool PosixInterAppStream::canOpen(const SoString& name) const
{
    // Asks whether the name is taken without claiming it, so that nobody opening the name
    // at the same moment finds it taken; an owner still starting holds it already.
    return isPortName(name) && vnos::PortFolder::ready() && !vnos::LocalPort::isTaken(portName(name));
}
