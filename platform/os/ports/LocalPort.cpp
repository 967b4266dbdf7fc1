#include "ports/LocalPort.h"
#include "ports/PortFolder.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>

namespace vnos {

namespace {

constexpr std::size_t kHeader = 4;   // little-endian length of the block that follows

bool fillAddress(std::string const& path, sockaddr_un& address)
{
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return true;
}

// An open-file-description lock: it conflicts between ports of one process too, and the kernel
// drops it when its process ends, so a crashed owner leaves its name free.
bool lockName(int fd)
{
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    return fcntl(fd, F_OFD_SETLK, &lock) == 0;
}

bool nameLocked(std::string const& lockPath)
{
    int fd = ::open(lockPath.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    bool held = fcntl(fd, F_OFD_GETLK, &lock) == 0 && lock.l_type != F_UNLCK;
    ::close(fd);
    return held;
}

int remainingMs(std::chrono::steady_clock::time_point deadline)
{
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    return left.count() > 0 ? int(left.count()) : 0;
}

} // namespace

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
    if (port->mLock < 0 || !lockName(port->mLock))
        return nullptr;
    port->mSocketPath = PortFolder::socketPath(name);
    sockaddr_un address;
    if (!fillAddress(port->mSocketPath, address))
        return nullptr;
    ::unlink(port->mSocketPath.c_str());   // left by an owner that ended without closing
    int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return nullptr;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(fd, 64) != 0) {
        ::close(fd);
        return nullptr;
    }
    port->mListen = fd;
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
        ::unlink(mSocketPath.c_str());
        ::close(mListen);
        mListen = -1;
    }
    if (mLock >= 0) {
        ::close(mLock);   // releases the name
        mLock = -1;
    }
}

void LocalPort::acceptAll()
{
    while (true) {
        int fd = ::accept4(mListen, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0)
            return;
        ucred peer {};
        socklen_t size = sizeof peer;
        bool allowed = ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peerAllowed(peer.uid);
        if (!allowed || mConnections.size() >= mLimits.maxConnections) {
            ::close(fd);
            continue;
        }
        mConnections.push_back(Connection{fd, std::string()});
    }
}

bool LocalPort::readFrom(Connection& connection, int& blocks)
{
    char buffer[65536];
    while (true) {
        ssize_t n = ::read(connection.fd, buffer, sizeof buffer);
        if (n == 0)
            return false;
        if (n < 0)
            return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR;
        connection.data.append(buffer, std::size_t(n));
        while (connection.data.size() >= kHeader) {
            auto const* bytes = reinterpret_cast<unsigned char const*>(connection.data.data());
            std::uint32_t length = std::uint32_t(bytes[0]) | std::uint32_t(bytes[1]) << 8 |
                                   std::uint32_t(bytes[2]) << 16 | std::uint32_t(bytes[3]) << 24;
            if (length > mLimits.maxBlock)
                return false;   // refused: the sender's connection is dropped
            if (connection.data.size() < kHeader + length)
                break;
            std::string block = connection.data.substr(kHeader, length);
            connection.data.erase(0, kHeader + length);
            ++blocks;
            if (mReceive)
                mReceive(std::move(block));
        }
        if (std::size_t(blocks) >= mLimits.maxBlocksPerPoll)
            return true;
    }
}

int LocalPort::poll(int timeoutMs)
{
    if (mListen < 0)
        return 0;
    std::vector<pollfd> fds;
    fds.push_back(pollfd{mListen, POLLIN, 0});
    for (auto const& connection : mConnections)
        fds.push_back(pollfd{connection.fd, POLLIN, 0});
    if (::poll(fds.data(), fds.size(), timeoutMs) <= 0)
        return 0;
    int blocks = 0;
    // Connections first, in the order they came: a block is handed over as soon as it is whole.
    for (std::size_t i = 0; i < mConnections.size();) {
        bool keep = readFrom(mConnections[i], blocks);
        if (!keep) {
            ::close(mConnections[i].fd);
            mConnections.erase(mConnections.begin() + std::ptrdiff_t(i));
        } else {
            ++i;
        }
    }
    if (fds[0].revents & POLLIN) {
        std::size_t before = mConnections.size();
        acceptAll();
        for (std::size_t i = before; i < mConnections.size();) {
            if (!readFrom(mConnections[i], blocks)) {
                ::close(mConnections[i].fd);
                mConnections.erase(mConnections.begin() + std::ptrdiff_t(i));
            } else {
                ++i;
            }
        }
    }
    return blocks;
}

bool RemotePort::isServed(std::string const& name)
{
    return PortFolder::ready() && nameLocked(PortFolder::lockPath(name));
}

std::unique_ptr<RemotePort> RemotePort::open(std::string const& name)
{
    if (!isServed(name))
        return nullptr;
    return std::unique_ptr<RemotePort>(new RemotePort(name));
}

RemotePort::~RemotePort() = default;

namespace {

// Connects, retrying while the receiver's backlog is full; -1 when not served or out of time.
int connectBefore(std::string const& path, std::chrono::steady_clock::time_point deadline)
{
    sockaddr_un address;
    if (!fillAddress(path, address))
        return -1;
    while (true) {
        int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (fd < 0)
            return -1;
        if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0)
            return fd;
        int error = errno;
        ::close(fd);
        if (error != EAGAIN || remainingMs(deadline) == 0)
            return -1;
        ::poll(nullptr, 0, 5);
    }
}

class FdCloser {
public:
    explicit FdCloser(int fd) : mFd(fd) {}
    ~FdCloser() { if (mFd >= 0) ::close(mFd); }
    FdCloser(FdCloser const&) = delete;
    FdCloser& operator=(FdCloser const&) = delete;

private:
    int mFd;
};

} // namespace

bool RemotePort::send(void const* data, std::size_t length, double timeoutSeconds)
{
    if (length > 0xFFFFFFFFu)
        return false;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(long(timeoutSeconds * 1000));
    int fd = connectBefore(PortFolder::socketPath(mName), deadline);
    if (fd < 0)
        return false;
    FdCloser closer(fd);
    unsigned char header[kHeader] = {std::uint8_t(length), std::uint8_t(length >> 8), std::uint8_t(length >> 16),
                                     std::uint8_t(length >> 24)};
    struct Piece {
        char const* bytes;
        std::size_t size;
    } pieces[] = {{reinterpret_cast<char const*>(header), kHeader}, {static_cast<char const*>(data), length}};
    for (auto& piece : pieces) {
        std::size_t done = 0;
        while (done < piece.size) {
            ssize_t n = ::send(fd, piece.bytes + done, piece.size - done, MSG_NOSIGNAL);
            if (n > 0) {
                done += std::size_t(n);
                continue;
            }
            if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)
                return false;
            pollfd wait{fd, POLLOUT, 0};
            int left = remainingMs(deadline);
            if (left == 0 || ::poll(&wait, 1, left) <= 0 || (wait.revents & (POLLERR | POLLHUP)))
                return false;
        }
    }
    return true;
}

} // namespace vnos
