#pragma once

#include <map>
#include <mutex>
#include <string>

namespace kelcore::debug {

// The process-wide switches of the host's diagnostics: 8-bit keys with text values. Thread-safe.
class DebugDatabase {
public:
    static DebugDatabase& Instance();

    void SetEntry(std::string const& key, std::string const& value);
    // The entry read as the type: "true" or "1" and "false" or "0" for bool; the default when the
    // entry is missing or reads as neither.
    template <class T>
    T GetEntryAs(std::string const& key, T fallback) const;
    // Host side: forgets every entry.
    void Clear();

private:
    mutable std::mutex mMutex;
    std::map<std::string, std::string> mEntries;
};

template <>
bool DebugDatabase::GetEntryAs<bool>(std::string const& key, bool fallback) const;

}  // namespace kelcore::debug
