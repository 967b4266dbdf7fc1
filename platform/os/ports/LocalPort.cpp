#include "ports/LocalPort.h"
#include "ports/PortFolder.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/uio.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <thread>

namespace vnos {

namespace {

constexpr std::size_t kHeader = 4;  // little-endian length of the block that follows

bool fillAddress(std::string const& path, sockaddr_un& address)
{
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return true;
}

// The lock file holds two open-file-description locks: owners compete for the name byte, and
// the owner takes the serving byte only once its socket listens, so that a sender never finds a
// name served that cannot be connected to yet. They conflict between ports of one process too,
// and the kernel drops them when their process ends, so a crashed owner leaves its name free.
constexpr off_t kNameByte = 0;
constexpr off_t kServingByte = 1;

// A connect that finds the socket missing or not listening while an owner holds the name waits
// for it to start, this many times this far apart.
constexpr int kConnectRetries = 50;
constexpr auto kConnectRetryInterval = std::chrono::milliseconds(4);

bool setLock(int fd, off_t byte, short type)
{
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = byte;
    lock.l_len = 1;
    return fcntl(fd, F_OFD_SETLK, &lock) == 0;
}

bool byteLocked(std::string const& lockPath, off_t byte)
{
    int fd = ::open(lockPath.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = byte;
    lock.l_len = 1;
    bool held = fcntl(fd, F_OFD_GETLK, &lock) == 0 && lock.l_type != F_UNLCK;
    ::close(fd);
    return held;
}

int remainingMs(std::chrono::steady_clock::time_point deadline)
{
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    return left.count() > 0 ? int(left.count()) : 0;
}

}  // namespace

uid_t LocalPort::geteuidOnce()
{
    static uid_t const uid = geteuid();
    return uid;
}

LocalPort::LocalPort(std::string name, Receive receive, PortLimits limits)
    : mName(std::move(name)), mReceive(std::move(receive)), mLimits(limits)
{
}

std::unique_ptr<LocalPort> LocalPort::create(std::string const& name, Receive receive, PortLimits limits)
{
    if (!PortFolder::ready())
        return nullptr;
    std::unique_ptr<LocalPort> port(new LocalPort(name, std::move(receive), limits));
    std::string lockPath = PortFolder::lockPath(name);
    port->mLock = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (port->mLock < 0 || !setLock(port->mLock, kNameByte, F_WRLCK))
        return nullptr;
    port->mSocketPath = PortFolder::socketPath(name);
    sockaddr_un address;
    if (!fillAddress(port->mSocketPath, address))
        return nullptr;
    ::unlink(port->mSocketPath.c_str());  // left by an owner that ended without closing
    int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return nullptr;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(fd, 64) != 0) {
        ::close(fd);
        return nullptr;
    }
    port->mListen = fd;
    if (!setLock(port->mLock, kServingByte, F_WRLCK))
        return nullptr;
    return port;
}

LocalPort::~LocalPort()
{
    invalidate();
}

void LocalPort::invalidate()
{
    for (auto& connection : mConnections)
        ::close(connection.fd);
    mConnections.clear();
    if (mListen >= 0) {
        // Not served any more before the socket goes, the reverse of starting.
        if (mLock >= 0)
            setLock(mLock, kServingByte, F_UNLCK);
        ::unlink(mSocketPath.c_str());
        ::close(mListen);
        mListen = -1;
    }
    if (mLock >= 0) {
        ::close(mLock);  // releases the name
        mLock = -1;
    }
}

void LocalPort::acceptAll(int& blocks)
{
    while (true) {
        if (mConnections.size() >= mLimits.maxConnections)
            retireOne(blocks);
        int fd = ::accept4(mListen, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0)
            return;
        ucred peer {};
        socklen_t size = sizeof peer;
        if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0 || !peerAllowed(peer.uid)) {
            ::close(fd);
            continue;
        }
        mConnections.push_back(Connection {fd, {}, 0, 0, std::string(), 0, std::string(), 0, mPolls, true});
    }
}

// Senders keep their connection between posts, so a full port ends one to let the next sender in.
// Shutting down the reading side first makes the sender's later writes fail (it then posts the whole
// block again on a new connection), while what it wrote before is still read here: no block is lost
// or taken twice.
void LocalPort::retireOne(int& blocks)
{
    if (mConnections.empty())
        return;
    auto oldest = std::min_element(mConnections.begin(), mConnections.end(),
        [](Connection const& a, Connection const& b) { return a.lastRead < b.lastRead; });
    ::shutdown(oldest->fd, SHUT_RD);
    readFrom(*oldest, blocks, true);
    ::close(oldest->fd);
    mConnections.erase(oldest);
}

void LocalPort::deliver(Connection& connection, int& blocks)
{
    connection.block.resize(connection.blockLength);
    connection.headerHave = 0;
    connection.blockLength = 0;
    connection.blockHave = 0;
    ++blocks;
    if (mReceive)
        mReceive(connection.block);
}

char* LocalPort::blockRoom(Connection& connection, std::size_t& room)
{
    // Room for the whole block at once up to this size; beyond it the block grows with what
    // arrives, so that a mere length prefix cannot claim much memory.
    constexpr std::size_t kAtOnce = 4u << 20;
    std::size_t want = connection.blockLength - connection.blockHave;
    if (connection.block.size() <= connection.blockHave)
        connection.block.resize(connection.blockHave + std::min(want, std::max(kAtOnce, connection.blockHave)));
    room = std::min(want, connection.block.size() - connection.blockHave);
    return &connection.block[0] + connection.blockHave;
}

bool LocalPort::take(
    Connection& connection, char const* bytes, std::size_t size, int& blocks, std::size_t limit, std::size_t& used)
{
    used = 0;
    while (used < size) {
        if (connection.headerHave < kHeader) {
            if (connection.headerHave == 0 && std::size_t(blocks) >= limit)
                return true;
            std::size_t n = std::min(size - used, kHeader - connection.headerHave);
            std::memcpy(connection.header + connection.headerHave, bytes + used, n);
            connection.headerHave += n;
            used += n;
            if (connection.headerHave < kHeader)
                return true;
            unsigned char const* h = connection.header;
            std::uint32_t length = std::uint32_t(h[0]) | std::uint32_t(h[1]) << 8 | std::uint32_t(h[2]) << 16
                | std::uint32_t(h[3]) << 24;
            if (length > mLimits.maxBlock)
                return false;  // refused: the sender's connection is dropped
            connection.blockLength = length;
            connection.blockHave = 0;
        }
        if (connection.blockHave < connection.blockLength) {
            std::size_t room = 0;
            char* into = blockRoom(connection, room);
            std::size_t n = std::min(size - used, room);
            std::memcpy(into, bytes + used, n);
            connection.blockHave += n;
            used += n;
        }
        if (connection.blockHave == connection.blockLength)
            deliver(connection, blocks);
    }
    return true;
}

bool LocalPort::readFrom(Connection& connection, int& blocks, bool toTheEnd)
{
    constexpr std::size_t kStaging = 65536;
    if (mStaging.size() < kStaging)
        mStaging.resize(kStaging);
    std::size_t const limit = toTheEnd ? SIZE_MAX : mLimits.maxBlocksPerPoll;
    while (std::size_t(blocks) < limit) {
        std::size_t used = 0;
        if (connection.leftoverAt < connection.leftover.size()) {
            if (!take(connection, connection.leftover.data() + connection.leftoverAt,
                    connection.leftover.size() - connection.leftoverAt, blocks, limit, used))
                return false;
            connection.leftoverAt += used;
            if (connection.leftoverAt == connection.leftover.size()) {
                connection.leftover.clear();
                connection.leftoverAt = 0;
            }
            continue;
        }
        // The rest of a large block goes straight into it; small blocks come through the staging
        // buffer, many in one read.
        std::size_t room = 0;
        bool direct = connection.headerHave == kHeader && connection.blockLength - connection.blockHave >= kStaging;
        char* into = direct ? blockRoom(connection, room) : mStaging.data();
        std::size_t want = direct ? room : kStaging;
        ssize_t n = ::read(connection.fd, into, want);
        if (n == 0)
            return false;
        if (n < 0)
            return !toTheEnd && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR);
        connection.lastRead = mPolls;
        mBytesRead += std::uint64_t(n);
        if (direct) {
            connection.blockHave += std::size_t(n);
            if (connection.blockHave == connection.blockLength)
                deliver(connection, blocks);
        } else {
            if (!take(connection, into, std::size_t(n), blocks, limit, used))
                return false;
            if (used < std::size_t(n))
                connection.leftover.assign(into + used, std::size_t(n) - used);
        }
        if (std::size_t(n) < want && !toTheEnd)
            return true;  // drained for now; the next poll tells when more is there
    }
    return true;
}

int LocalPort::poll(int timeoutMs)
{
    if (mListen < 0)
        return 0;
    std::vector<pollfd> fds;
    fds.reserve(mConnections.size() + 1);
    fds.push_back(pollfd {mListen, POLLIN, 0});
    bool leftovers = false;
    for (auto const& connection : mConnections) {
        fds.push_back(pollfd {connection.fd, POLLIN, 0});
        leftovers = leftovers || !connection.leftover.empty();
    }
    // Bytes read already but not handed over yet are there at once.
    if (::poll(fds.data(), fds.size(), leftovers ? 0 : timeoutMs) <= 0 && !leftovers)
        return 0;
    ++mPolls;
    for (std::size_t i = 0; i < mConnections.size(); ++i)
        mConnections[i].ready
            = (fds[i + 1].revents & (POLLIN | POLLHUP | POLLERR)) || !mConnections[i].leftover.empty();
    int blocks = 0;
    if (fds[0].revents & POLLIN)
        acceptAll(blocks);
    // In the order the connections came: a block is handed over as soon as it is whole.
    for (std::size_t i = 0; i < mConnections.size();) {
        if (mConnections[i].ready && !readFrom(mConnections[i], blocks)) {
            ::close(mConnections[i].fd);
            mConnections.erase(mConnections.begin() + std::ptrdiff_t(i));
        } else {
            ++i;
        }
    }
    return blocks;
}

bool RemotePort::isServed(std::string const& name)
{
    return PortFolder::ready() && byteLocked(PortFolder::lockPath(name), kServingByte);
}

bool LocalPort::isTaken(std::string const& name)
{
    return PortFolder::ready() && byteLocked(PortFolder::lockPath(name), kNameByte);
}

std::unique_ptr<RemotePort> RemotePort::open(std::string const& name)
{
    if (!isServed(name))
        return nullptr;
    return std::unique_ptr<RemotePort>(new RemotePort(name));
}

RemotePort::~RemotePort()
{
    disconnect();
}

namespace {

// Blocking calls on the socket give up when the time is up.
bool limitTo(int fd, std::chrono::steady_clock::time_point deadline)
{
    int left = remainingMs(deadline);
    if (left == 0)
        return false;
    timeval limit {left / 1000, (left % 1000) * 1000};
    return ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit) == 0;
}

// Connects, waiting while the receiver's backlog is full, and briefly while an owner that holds
// the name starts listening; -1 when not served or out of time.
int connectBefore(std::string const& name, std::chrono::steady_clock::time_point deadline)
{
    sockaddr_un address;
    if (!fillAddress(PortFolder::socketPath(name), address))
        return -1;
    for (int attempt = 0;; ++attempt) {
        int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0)
            return -1;
        if (!limitTo(fd, deadline)) {
            ::close(fd);
            return -1;
        }
        if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0)
            return fd;
        int error = errno;
        ::close(fd);
        bool starting = (error == ENOENT || error == ECONNREFUSED) && LocalPort::isTaken(name);
        if (!starting || attempt == kConnectRetries || remainingMs(deadline) == 0)
            return -1;
        std::this_thread::sleep_for(kConnectRetryInterval);
    }
}

// Connects without waiting; -1 when that cannot be done now, with busy set when the receiver's
// backlog is full or its owner is still starting.
int connectNow(std::string const& name, bool& busy)
{
    busy = false;
    sockaddr_un address;
    if (!fillAddress(PortFolder::socketPath(name), address))
        return -1;
    int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0)
        return fd;
    int error = errno;
    ::close(fd);
    busy = error == EAGAIN || ((error == ENOENT || error == ECONNREFUSED) && LocalPort::isTaken(name));
    return -1;
}

enum class Written { kWhole, kNoRoom, kBroken, kFailed };

// Writes the prefix and the block from byte done of the two on, with as few calls as the socket
// allows, never blocking in a write: when the socket has no room, waits for room until the
// deadline, or not at all without one. done grows by what went.
Written writeBlock(int fd, unsigned char const* header, void const* data, std::size_t length, std::size_t& done,
    std::chrono::steady_clock::time_point const* deadline)
{
    while (done < kHeader + length) {
        iovec pieces[2];
        msghdr message {};
        message.msg_iov = pieces;
        if (done < kHeader) {
            pieces[0] = {const_cast<unsigned char*>(header) + done, kHeader - done};
            pieces[1] = {const_cast<void*>(data), length};
            message.msg_iovlen = 2;
        } else {
            pieces[0] = {static_cast<char*>(const_cast<void*>(data)) + (done - kHeader), kHeader + length - done};
            message.msg_iovlen = 1;
        }
        ssize_t n = ::sendmsg(fd, &message, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n >= 0) {
            done += std::size_t(n);
            continue;
        }
        if (errno == EINTR)
            continue;
        if (errno == EPIPE || errno == ECONNRESET || errno == ENOTCONN)
            return Written::kBroken;
        if (errno != EAGAIN && errno != EWOULDBLOCK)
            return Written::kFailed;
        int left = deadline != nullptr ? remainingMs(*deadline) : 0;
        pollfd room {fd, POLLOUT, 0};
        if (left == 0 || (::poll(&room, 1, left) < 0 && errno != EINTR))
            return Written::kNoRoom;
    }
    return Written::kWhole;
}

constexpr std::size_t kMaxLength = 0xFFFFFFFFu;

void fillHeader(unsigned char* header, std::size_t length)
{
    for (std::size_t i = 0; i < kHeader; ++i)
        header[i] = std::uint8_t(length >> (8 * i));
}

}  // namespace

void RemotePort::disconnect()
{
    if (mFd >= 0)
        ::close(mFd);
    mFd = -1;
}

RemotePort::Sent RemotePort::deliver(
    unsigned char const* header, void const* data, std::size_t length, std::size_t& done, Deadline const* deadline)
{
    for (int attempt = 0; attempt < 2; ++attempt) {
        bool fresh = mFd < 0;
        if (fresh) {
            bool busy = false;
            mFd = deadline != nullptr ? connectBefore(mName, *deadline) : connectNow(mName, busy);
            if (mFd < 0)
                return busy ? Sent::kNoRoom : Sent::kFailed;
        }
        Written written = writeBlock(mFd, header, data, length, done, deadline);
        if (written == Written::kWhole)
            return Sent::kWhole;
        if (written == Written::kNoRoom)
            return Sent::kNoRoom;
        // A part of a block on a closed connection is dropped by the receiver, so the whole block
        // may go again on a new one, but only when the old connection broke and the name is served.
        disconnect();
        done = 0;
        if (written == Written::kFailed || fresh || !isServed(mName))
            return Sent::kFailed;
    }
    return Sent::kFailed;
}

bool RemotePort::finishUnderWay(Deadline const* deadline)
{
    if (!isUnderWay())
        return true;
    std::size_t done = mSent;
    Sent sent = deliver(reinterpret_cast<unsigned char const*>(mUnderWay.data()), mUnderWay.data() + kHeader,
        mUnderWay.size() - kHeader, done, deadline);
    if (sent == Sent::kNoRoom) {
        mSent = done;
        return false;
    }
    mUnderWay.clear();
    mSent = 0;
    return true;
}

bool RemotePort::flush()
{
    return finishUnderWay(nullptr);
}

bool RemotePort::send(void const* data, std::size_t length, double timeoutSeconds)
{
    if (length > kMaxLength)
        return false;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(long(timeoutSeconds * 1000));
    // The receiver reads a connection in order: a block under way goes first.
    if (!finishUnderWay(&deadline))
        return false;
    unsigned char header[kHeader];
    fillHeader(header, length);
    std::size_t done = 0;
    Sent sent = deliver(header, data, length, done, &deadline);
    if (sent == Sent::kWhole)
        return true;
    // Out of time: a part that went is dropped with the connection.
    if (done > 0)
        disconnect();
    return false;
}

Posted RemotePort::post(void const* data, std::size_t length)
{
    if (length > kMaxLength)
        return Posted::kRefused;
    if (!finishUnderWay(nullptr))
        return Posted::kBusy;
    unsigned char header[kHeader];
    fillHeader(header, length);
    std::size_t done = 0;
    Sent sent = deliver(header, data, length, done, nullptr);
    if (sent == Sent::kWhole)
        return Posted::kTaken;
    if (sent == Sent::kFailed)
        return Posted::kRefused;
    if (done == 0)
        return Posted::kBusy;
    // The receiver has the beginning of the block on this connection: the rest follows it.
    mUnderWay.assign(reinterpret_cast<char const*>(header), kHeader);
    mUnderWay.append(static_cast<char const*>(data), length);
    mSent = done;
    return Posted::kTaken;
}

}  // namespace vnos
