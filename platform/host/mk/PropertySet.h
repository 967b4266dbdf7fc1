/*
 * Declares an in-memory implementation of MK::IProperties whose read-only state has two
 * independent parts, a set of keys and a flag for everything. Clients write through StoreValue,
 * which respects both, while the host sets up entries and protection directly.
 */
#pragma once

#include <atomic>
#include <map>
#include <memory>
#include <set>

#include "mk/IProperties.h"

namespace host {

// The host's set of typed entries. Entries or the whole set can be made read-only.
class PropertySet : public MK::IProperties {
public:
    explicit PropertySet(kelcore::messaging::StationName warningStation);

    void AddRef() const override;
    void Release() const override;
    kelcore::Result QueryMap(kelcore::classref::InterfaceID const& id, void** out) override;
    kelcore::classref::Unknown* GetUnknown() override { return this; }

    bool IsReadOnly(kelcore::utility::ImmutableString const& key) const override;
    kelcore::messaging::StationName GetWarningStation() const override { return mWarningStation; }
    bool StoreValue(kelcore::utility::ImmutableString const& key, MK::SerializeableValueBase const& value,
        std::uint8_t flags) override;
    bool ReadValue(kelcore::utility::ImmutableString const& key, MK::SerializeableValueBase& value) const override;
    // Entries live in this object, so there is nothing to fetch.
    bool Synchronize() override { return true; }

    // Host side.
    void SetReadOnly(kelcore::utility::ImmutableString const& key, bool readOnly);
    // Leaves the single keys' marks alone: a key marked by SetReadOnly stays read-only after this
    // is switched off.
    void SetAllReadOnly(bool readOnly) { mAllReadOnly = readOnly; }
    // Writes even a read-only entry, as the host does for its own settings.
    void Put(kelcore::utility::ImmutableString const& key, MK::SerializeableValueBase const& value);
    bool Has(kelcore::utility::ImmutableString const& key) const { return mEntries.count(key) != 0; }
    void Clear();

protected:
    // Protected because the set ends through Release, which needs it on the heap.
    ~PropertySet() override;

private:
    // Starts at zero, so the first AddRef makes it 1; mutable because AddRef and Release are
    // const.
    mutable std::atomic<unsigned> mCount {0};
    kelcore::messaging::StationName mWarningStation;
    std::map<kelcore::utility::ImmutableString, std::unique_ptr<MK::SerializeableValueBase>> mEntries;
    // May name a key that has no entry yet.
    std::set<kelcore::utility::ImmutableString> mReadOnly;
    bool mAllReadOnly = false;
};

}  // namespace host
