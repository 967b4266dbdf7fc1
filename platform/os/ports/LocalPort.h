#pragma once
#include <sys/types.h>

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vnos {

// What one local port takes in at most.
struct PortLimits {
    std::size_t maxBlock = 64u << 20;       // bytes of one block
    std::size_t maxConnections = 64;        // senders connected at once
    std::size_t maxBlocksPerPoll = 256;     // blocks handed over by one poll
};

// A named message port served by this process: other processes of the same user post whole
// blocks of bytes to it. A name is served by at most one port at a time, machine-wide; the name
// is free again as soon as its port closes or its process ends.
//
// Blocks are taken in only while the port is polled (a run loop running it): accepting,
// checking and reading never block, and a sender that stalls keeps its partial block on its
// own connection without holding up the others.
class LocalPort {
public:
    using Receive = std::function<void(std::string block)>;

    // Null when the port folder is not usable or the name is served already.
    static std::unique_ptr<LocalPort> create(std::string const& name, Receive receive, PortLimits limits = PortLimits());
    ~LocalPort();
    LocalPort(LocalPort const&) = delete;
    LocalPort& operator=(LocalPort const&) = delete;

    std::string const& name() const { return mName; }
    bool isValid() const { return mListen >= 0; }
    // Stops serving: the name is free at once.
    void invalidate();

    // Accepts waiting senders and reads what has arrived, waiting at most timeoutMs (0: not at
    // all); hands every complete block to the receive function. Returns the number of blocks.
    int poll(int timeoutMs = 0);

    // Whether a connecting peer may post: only processes of this user.
    static bool peerAllowed(uid_t peer) { return peer == geteuidOnce(); }

private:
    struct Connection {
        int fd;
        std::string data;      // length prefix and payload read so far
    };

    LocalPort(std::string name, Receive receive, PortLimits limits);
    static uid_t geteuidOnce();
    void acceptAll();
    // Reads what is there; false when the connection is finished or broken.
    bool readFrom(Connection& connection, int& blocks);

    std::string mName;
    Receive mReceive;
    PortLimits mLimits;
    int mListen = -1;
    int mLock = -1;
    std::string mSocketPath;
    std::vector<Connection> mConnections;
};

// A port of another process (or of this one), opened by name to post to it.
class RemotePort {
public:
    // Null when nobody serves the name.
    static std::unique_ptr<RemotePort> open(std::string const& name);
    ~RemotePort();
    RemotePort(RemotePort const&) = delete;
    RemotePort& operator=(RemotePort const&) = delete;

    bool isValid() const { return isServed(mName); }
    // Posts one whole block on a connection of its own, giving up after the time-out (also while
    // the receiver's queue of waiting senders is full); no reply is expected.
    bool send(void const* data, std::size_t length, double timeoutSeconds);

    // Whether a local port of that name is being served now.
    static bool isServed(std::string const& name);

private:
    explicit RemotePort(std::string name) : mName(std::move(name)) {}
    std::string mName;
};

} // namespace vnos
