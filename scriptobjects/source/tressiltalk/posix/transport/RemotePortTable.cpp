/*
 * Looks connections up by port name and stamps each use with the growing counter mUses, so that
 * the smallest lastUse marks the one used longest ago. get makes room before it adds a connection,
 * while close and the eviction pass over connections with a block under way.
 */
#include "RemotePortTable.h"

#include "ports/LocalPort.h"

#include <algorithm>

RemotePortTable::RemotePortTable() : mUses(0) {}

RemotePortTable::~RemotePortTable() {}

vnos::RemotePort* RemotePortTable::get(const std::string& name)
{
    for (Entry& entry : mEntries) {
        if (entry.name == name) {
            entry.lastUse = ++mUses;
            return entry.port.get();
        }
    }
    std::unique_ptr<vnos::RemotePort> port = vnos::RemotePort::open(name);
    if (!port)
        return nullptr;
    closeIdleBeyondKept();
    mEntries.push_back(Entry {name, std::move(port), ++mUses});
    return mEntries.back().port.get();
}

void RemotePortTable::close(const std::string& name)
{
    mEntries.erase(std::remove_if(mEntries.begin(), mEntries.end(),
                       [&](const Entry& entry) { return entry.name == name && !entry.port->isUnderWay(); }),
        mEntries.end());
}

bool RemotePortTable::flush()
{
    bool through = true;
    // The port's flush stands before through in the condition, so one blocked port does not keep
    // later ones from moving on.
    for (Entry& entry : mEntries)
        if (entry.port->isUnderWay())
            through = entry.port->flush() && through;
    return through;
}

void RemotePortTable::clear()
{
    mEntries.clear();
}

void RemotePortTable::closeIdleBeyondKept()
{
    // Makes room for one more idle connection: the one used longest ago goes.
    while (true) {
        auto oldest = mEntries.end();
        std::size_t idle = 0;
        for (auto entry = mEntries.begin(); entry != mEntries.end(); ++entry) {
            if (entry->port->isUnderWay())
                continue;
            ++idle;
            if (oldest == mEntries.end() || entry->lastUse < oldest->lastUse)
                oldest = entry;
        }
        // With 8 idle the oldest goes and 7 remain, so the new connection makes 8 again.
        if (idle < kKeptIdle)
            return;
        mEntries.erase(oldest);
    }
}
