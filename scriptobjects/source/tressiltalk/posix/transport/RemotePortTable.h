#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vnos {
class RemotePort;
}  // namespace vnos

// The connections a stream posts through, one per target port, so that posts to one target
// keep their order whatever else is posted between them. A connection stays open for the next
// post to its target; of those without a block under way only the few used last are kept,
// and one with a block under way stays until the block is through. Not locked: its stream's
// send lock guards it.
class RemotePortTable {
public:
    // How many connections without a block under way are kept open.
    static constexpr std::size_t kKeptIdle = 8;

    RemotePortTable();
    ~RemotePortTable();
    RemotePortTable(const RemotePortTable&) = delete;
    RemotePortTable& operator=(const RemotePortTable&) = delete;

    // The connection to the port of that name, opened when there is none; null when nobody
    // serves the name.
    vnos::RemotePort* get(const std::string& name);
    // Closes the connection to that port, unless a block is under way on it.
    void close(const std::string& name);
    // Moves every block under way on as far as its receiver takes it now; true when none is
    // left.
    bool flush();
    void clear();

private:
    struct Entry {
        std::string name;
        std::unique_ptr<vnos::RemotePort> port;
        std::uint64_t lastUse;
    };

    void closeIdleBeyondKept();

    std::vector<Entry> mEntries;
    std::uint64_t mUses;
};
