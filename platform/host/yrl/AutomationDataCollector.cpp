/*
 * Gathers named value pairs in one shared map, with a mutex guarding the map and the keep-names
 * switch. Readers get a copy, so later additions do not alter what they hold.
 */
#include "yrl/AutomationDataCollector.h"

#include "base/HostLog.h"

namespace YRL {

AutomationDataCollector& AutomationDataCollector::Instance()
{
    static auto* collector = new AutomationDataCollector;
    return *collector;
}

AutomationDataCollector::Collection AutomationDataCollector::GetCollection() const
{
    std::lock_guard<std::mutex> const lock(mMutex);
    return mCollection;
}

void AutomationDataCollector::Clear()
{
    // Recorded before the lock is taken, so the mutex is not held while logging.
    host::HostLog::Instance().Record("YRL::AutomationDataCollector::Clear");
    std::lock_guard<std::mutex> const lock(mMutex);
    if (!mKeepNames) {
        mCollection.clear();
        return;
    }
    // Empties the lists but leaves their keys, so GetCollection still shows the names.
    for (auto& entry : mCollection)
        entry.second.clear();
}

void AutomationDataCollector::Add(
    kelcore::UTF16String const& collection, kelcore::UTF16String const& name, kelcore::UTF16String const& value)
{
    std::lock_guard<std::mutex> const lock(mMutex);
    // Creates the collection on first use; repeated names are kept as separate pairs.
    mCollection[collection].emplace_back(name, value);
}

void AutomationDataCollector::KeepNamesOnClear(bool keep)
{
    std::lock_guard<std::mutex> const lock(mMutex);
    mKeepNames = keep;
}

void AutomationDataCollector::Reset()
{
    std::lock_guard<std::mutex> const lock(mMutex);
    mCollection.clear();
    mKeepNames = false;
}

}  // namespace YRL
