#pragma once

#include <map>
#include <mutex>
#include <utility>
#include <vector>

#include "kelcore/UTF16String.h"

namespace YRL {

// What the host's components gather for automated measurements: named collections of
// (name, value) pairs in the order they were added. Thread-safe.
class AutomationDataCollector {
public:
    using Pairs = std::vector<std::pair<kelcore::UTF16String, kelcore::UTF16String>>;
    using Collection = std::map<kelcore::UTF16String, Pairs>;

    static AutomationDataCollector& Instance();

    // A copy of everything gathered.
    Collection GetCollection() const;
    void Clear();
    // Host side: a component adds a pair to a collection.
    void Add(
        kelcore::UTF16String const& collection, kelcore::UTF16String const& name, kelcore::UTF16String const& value);
    // Host side: a collector that keeps collections (their names) through Clear, as a faulty
    // component would.
    void KeepNamesOnClear(bool keep);
    // Back to a fresh host's collector: empty, clearing everything.
    void Reset();

private:
    mutable std::mutex mMutex;
    Collection mCollection;
    bool mKeepNames = false;
};

}  // namespace YRL
