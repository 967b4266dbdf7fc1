#pragma once

#include <mutex>
#include <ostream>
#include <string>
#include <vector>

namespace host {

// Every call a host stand-in receives, in order, with its arguments as texts. Thread-safe.
class HostLog {
public:
    struct Entry {
        std::string call;
        std::vector<std::string> args;

        // "call(arg1, arg2)"
        std::string ToString() const;
        friend bool operator==(Entry const& a, Entry const& b) { return a.call == b.call && a.args == b.args; }
    };

    static HostLog& Instance();

    void Record(std::string call, std::vector<std::string> args = {});
    std::vector<Entry> Entries() const;
    // The call of the latest entry; empty when there is none.
    std::string LastCall() const;
    // The latest entry; an empty one when there is none.
    Entry LastEntry() const;
    // Entries of one call, in order.
    std::vector<Entry> EntriesOf(std::string const& call) const;
    void Clear();
    // One line per call.
    void Print(std::ostream& out) const;

private:
    mutable std::mutex mMutex;
    std::vector<Entry> mEntries;
};

}  // namespace host
