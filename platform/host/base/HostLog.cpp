/*
 * Each recorded call is appended to a deque, counted into a running byte total and handed to the
 * sink as one line; then old entries are dropped from the front until the total fits the bound.
 * Notes skip the deque and reach the sink alone. One non-recursive mutex guards all of this, so
 * readers get copies, and nothing run under the lock may call back into the log.
 */
#include "base/HostLog.h"

namespace host {

std::string HostLog::Entry::ToString() const
{
    std::string line = call + "(";
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (i)
            line += ", ";
        line += args[i];
    }
    return line + ")";
}

HostLog& HostLog::Instance()
{
    static HostLog* log = new HostLog;
    return *log;
}

std::size_t HostLog::SizeOf(Entry const& entry)
{
    // The texts with what holds them, so that the bound is near the memory the tail takes.
    std::size_t size = sizeof(Entry) + entry.call.size();
    for (std::string const& arg : entry.args)
        size += sizeof(std::string) + arg.size();
    return size;
}

void HostLog::Trim()
{
    // The count is tested so that a single entry larger than the bound stays; with a bound of 0
    // just the latest entry is left.
    while (mEntries.size() > 1 && mBytes > mTailBytes) {
        mBytes -= SizeOf(mEntries.front());
        mEntries.pop_front();
    }
}

void HostLog::Record(std::string call, std::vector<std::string> args)
{
    std::lock_guard<std::mutex> lock(mMutex);
    mEntries.push_back({std::move(call), std::move(args)});
    mBytes += SizeOf(mEntries.back());
    // The sink runs before trimming and within the lock, so lines from several threads reach it in
    // the order of the entries.
    if (mSink)
        mSink(mEntries.back().ToString());
    Trim();
}

void HostLog::Note(std::string const& line)
{
    std::lock_guard<std::mutex> lock(mMutex);
    if (mSink)
        mSink(line);
}

std::vector<HostLog::Entry> HostLog::Entries() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return {mEntries.begin(), mEntries.end()};
}

std::string HostLog::LastCall() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mEntries.empty() ? std::string() : mEntries.back().call;
}

HostLog::Entry HostLog::LastEntry() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mEntries.empty() ? Entry() : mEntries.back();
}

std::vector<HostLog::Entry> HostLog::EntriesOf(std::string const& call) const
{
    std::lock_guard<std::mutex> lock(mMutex);
    std::vector<Entry> found;
    for (Entry const& entry : mEntries) {
        if (entry.call == call)
            found.push_back(entry);
    }
    return found;
}

void HostLog::Clear()
{
    std::lock_guard<std::mutex> lock(mMutex);
    mEntries.clear();
    mBytes = 0;
}

void HostLog::Print(std::ostream& out) const
{
    // Iterates over a copy, so the lock is free again while the stream is written.
    for (Entry const& entry : Entries())
        out << entry.ToString() << '\n';
}

void HostLog::SetSink(Sink sink)
{
    std::lock_guard<std::mutex> lock(mMutex);
    mSink = std::move(sink);
}

void HostLog::SetTailBytes(std::size_t bytes)
{
    std::lock_guard<std::mutex> lock(mMutex);
    mTailBytes = bytes;
    Trim();
}

}  // namespace host
