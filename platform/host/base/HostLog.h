// The host log: every call a host stand-in receives, streamed to a sink and kept as a bounded tail.
#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <ostream>
#include <string>
#include <vector>

namespace host {

// Every call a host stand-in receives, in order, with its arguments as texts. Thread-safe.
//
// A script decides how many calls it makes, so the log never holds all of them: each call goes
// to the sink (when one is set) as it is recorded, and only the latest calls stay in memory, up to
// a bound on their texts' size (the latest call always stays). Tests read that tail.
class HostLog {
public:
    struct Entry {
        std::string call;
        std::vector<std::string> args;

        // "call(arg1, arg2)"
        std::string ToString() const;
        friend bool operator==(Entry const& a, Entry const& b) { return a.call == b.call && a.args == b.args; }
    };
    // Gets each call's line ("call(arg1, arg2)", without a line feed) in order, under the log's lock.
    using Sink = std::function<void(std::string const& line)>;

    static constexpr std::size_t kDefaultTailBytes = 8u << 20;

    static HostLog& Instance();

    void Record(std::string call, std::vector<std::string> args = {});
    // A line for the person reading the log (why a script's call failed), in order with the
    // calls: it goes to the sink only, since it is no call the host received.
    void Note(std::string const& line);
    // The tail: the latest entries, in order.
    std::vector<Entry> Entries() const;
    // The call of the latest entry; empty when there is none.
    std::string LastCall() const;
    // The latest entry; an empty one when there is none.
    Entry LastEntry() const;
    // Entries of one call in the tail, in order.
    std::vector<Entry> EntriesOf(std::string const& call) const;
    void Clear();
    // One line per entry of the tail.
    void Print(std::ostream& out) const;

    // An empty sink streams nothing.
    void SetSink(Sink sink);
    // How many bytes the tail's entries take at most (their texts and what holds them).
    void SetTailBytes(std::size_t bytes);

private:
    static std::size_t SizeOf(Entry const& entry);
    void Trim();

    mutable std::mutex mMutex;
    std::deque<Entry> mEntries;                  // guarded by mMutex
    std::size_t mBytes = 0;                      // guarded by mMutex: what mEntries take
    std::size_t mTailBytes = kDefaultTailBytes;  // guarded by mMutex
    Sink mSink;                                  // guarded by mMutex
};

}  // namespace host
