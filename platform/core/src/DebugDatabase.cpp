/*
 * Stores debug settings as texts under string keys in one shared instance, and interprets a text
 * only when it is read as a given type.
 */
#include "kelcore/debug/DebugDatabase.h"

namespace kelcore::debug {

DebugDatabase& DebugDatabase::Instance()
{
    static auto* database = new DebugDatabase;
    return *database;
}

void DebugDatabase::SetEntry(std::string const& key, std::string const& value)
{
    std::lock_guard<std::mutex> const lock(mMutex);
    mEntries[key] = value;
}

// Only the exact texts "true", "1", "false" and "0" count; a missing key or another spelling such
// as "TRUE" gives the fallback.
template <>
bool DebugDatabase::GetEntryAs<bool>(std::string const& key, bool fallback) const
{
    std::lock_guard<std::mutex> const lock(mMutex);
    auto const found = mEntries.find(key);
    if (found == mEntries.end())
        return fallback;
    if (found->second == "true" || found->second == "1")
        return true;
    if (found->second == "false" || found->second == "0")
        return false;
    return fallback;
}

void DebugDatabase::Clear()
{
    std::lock_guard<std::mutex> const lock(mMutex);
    mEntries.clear();
}

}  // namespace kelcore::debug
