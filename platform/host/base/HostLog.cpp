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

void HostLog::Record(std::string call, std::vector<std::string> args)
{
    std::lock_guard<std::mutex> lock(mMutex);
    mEntries.push_back({std::move(call), std::move(args)});
}

std::vector<HostLog::Entry> HostLog::Entries() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mEntries;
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
}

void HostLog::Print(std::ostream& out) const
{
    for (Entry const& entry : Entries())
        out << entry.ToString() << '\n';
}

}  // namespace host
