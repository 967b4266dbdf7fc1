#pragma once
#include <sys/types.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vnos {

// What one local port takes in at most.
struct PortLimits {
    std::size_t maxBlock = 64u << 20;    // bytes of one block
    std::size_t maxConnections = 64;     // senders connected at once
    std::size_t maxBlocksPerPoll = 256;  // blocks handed over by one poll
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
    // Gets each whole block. It may take the bytes by swapping in a buffer of its own, whose
    // room (its size, whatever it holds) the port then fills with the next block.
    using Receive = std::function<void(std::string& block)>;

    // Null when the port folder is not usable or the name is taken already.
    static std::unique_ptr<LocalPort> create(
        std::string const& name, Receive receive, PortLimits limits = PortLimits());
    ~LocalPort();
    LocalPort(LocalPort const&) = delete;
    LocalPort& operator=(LocalPort const&) = delete;

    std::string const& name() const { return mName; }
    bool isValid() const { return mListen >= 0; }
    // Whether a port holds the name, serving it or still starting to.
    static bool isTaken(std::string const& name);
    // Stops serving: the name is free at once.
    void invalidate();

    // Accepts waiting senders and reads what has arrived, waiting at most timeoutMs (0: not at
    // all); hands every complete block to the receive function. Returns the number of blocks.
    int poll(int timeoutMs = 0);

    // Bytes read from senders so far, of whole blocks and of blocks still coming.
    std::uint64_t bytesRead() const { return mBytesRead; }

    // Whether a connecting peer may post: only processes of this user.
    static bool peerAllowed(uid_t peer) { return peer == geteuidOnce(); }

private:
    struct Connection {
        int fd;
        unsigned char header[4];  // length prefix of the block being read
        std::size_t headerHave;
        std::size_t blockLength;  // as the prefix announced it
        std::string block;        // room for the block; its first blockHave bytes have come
        std::size_t blockHave;
        std::string leftover;  // read, but over the blocks one poll hands over
        std::size_t leftoverAt;
        std::uint64_t lastRead;  // poll in which bytes came last
        bool ready;              // bytes or the end are there to read
    };

    LocalPort(std::string name, Receive receive, PortLimits limits);
    static uid_t geteuidOnce();
    void acceptAll(int& blocks);
    // Makes room for a waiting sender by ending the connection read least recently.
    void retireOne(int& blocks);
    // Reads what is there (toTheEnd: up to the end of the connection); false when the connection
    // is finished or broken.
    bool readFrom(Connection& connection, int& blocks, bool toTheEnd = false);
    // Takes bytes into the connection's block, handing over whole blocks while fewer than limit
    // were handed over; used tells how many bytes it took. False for a block over the cap.
    bool take(
        Connection& connection, char const* bytes, std::size_t size, int& blocks, std::size_t limit, std::size_t& used);
    // Room in the block for more of it: grows with what arrives, not with what was announced.
    char* blockRoom(Connection& connection, std::size_t& room);
    void deliver(Connection& connection, int& blocks);

    std::string mName;
    Receive mReceive;
    PortLimits mLimits;
    int mListen = -1;
    int mLock = -1;
    std::string mSocketPath;
    std::vector<Connection> mConnections;
    std::vector<char> mStaging;
    std::uint64_t mPolls = 0;
    std::uint64_t mBytesRead = 0;
};

// What a post without waiting did with a block.
enum class Posted {
    kTaken,    // it is on its way
    kBusy,     // the name is served, but its receiver takes nothing now; nothing of it went
    kRefused,  // nobody serves the name, or the block cannot go
};

// A port of another process (or of this one), opened by name to post to it. The blocks posted
// through one port reach the receiver in the order they were posted.
class RemotePort {
public:
    // Null when nobody serves the name.
    static std::unique_ptr<RemotePort> open(std::string const& name);
    ~RemotePort();
    RemotePort(RemotePort const&) = delete;
    RemotePort& operator=(RemotePort const&) = delete;

    bool isValid() const { return isServed(mName); }
    // Posts one whole block, giving up after the time-out (also while the receiver's queue of
    // waiting senders is full); no reply is expected. The connection stays open for the next
    // post; when the receiver has closed it (it went away, or a new owner serves the name) the
    // block goes once more on a new connection.
    bool send(void const* data, std::size_t length, double timeoutSeconds);
    // Posts one whole block without waiting for the receiver. When the connection has room for
    // only a part, the block is taken all the same and its rest stays here, under way: it goes
    // on with the next post, send or flush, ahead of any later block. While a block is under way
    // a post that cannot finish it is busy.
    Posted post(void const* data, std::size_t length);
    // Writes what the connection takes now of the block under way; true when none is left.
    bool flush();
    bool isUnderWay() const { return mSent < mUnderWay.size(); }

    // Whether a local port of that name is being served now: its socket accepts connections.
    static bool isServed(std::string const& name);

private:
    explicit RemotePort(std::string name) : mName(std::move(name)) {}
    enum class Sent { kWhole, kNoRoom, kFailed };
    using Deadline = std::chrono::steady_clock::time_point;
    // Writes the block from byte done of its prefix and bytes on, connecting first when there is
    // no connection; waits for room until the deadline, or not at all without one. done tells
    // how far it got on the connection.
    Sent deliver(
        unsigned char const* header, void const* data, std::size_t length, std::size_t& done, Deadline const* deadline);
    // Finishes the block under way; false, with its rest still here, when the receiver had no
    // room for it in time. A block whose receiver went away is dropped with the receiver.
    bool finishUnderWay(Deadline const* deadline);
    void disconnect();
    std::string mName;
    int mFd = -1;
    // Prefix and bytes of the block under way, and how much of it went.
    std::string mUnderWay;
    std::size_t mSent = 0;
};

}  // namespace vnos
