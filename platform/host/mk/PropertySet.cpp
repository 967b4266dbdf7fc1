/*
 * Keeps each entry as an owned clone and answers reads by assigning from it, so callers do not
 * share storage with the set. StoreValue checks the read-only state and then hands over to Put,
 * which skips that check.
 */
#include "mk/PropertySet.h"

#include "base/HostLog.h"

namespace host {

PropertySet::PropertySet(kelcore::messaging::StationName warningStation) : mWarningStation(std::move(warningStation)) {}

PropertySet::~PropertySet() = default;

void PropertySet::AddRef() const
{
    mCount.fetch_add(1, std::memory_order_relaxed);
}

void PropertySet::Release() const
{
    // The holder that takes the count from 1 to 0 deletes the set; the acquire-release order makes
    // the other holders' earlier writes visible to it.
    if (mCount.fetch_sub(1, std::memory_order_acq_rel) == 1)
        delete this;
}

kelcore::Result PropertySet::QueryMap(kelcore::classref::InterfaceID const& id, void** out)
{
    *out = id == MK::IProperties::kInterfaceID ? static_cast<MK::IProperties*>(this) : nullptr;
    return *out ? 0 : kelcore::classref::kResult_NoSuchInterface;
}

bool PropertySet::IsReadOnly(kelcore::utility::ImmutableString const& key) const
{
    return mAllReadOnly || mReadOnly.count(key) != 0;
}

bool PropertySet::StoreValue(
    kelcore::utility::ImmutableString const& key, MK::SerializeableValueBase const& value, std::uint8_t)
{
    // Recorded before the read-only check, so refused writes are logged too.
    HostLog::Instance().Record("MK::IProperties::StoreValue", {key.ToStdString(), value.ToUTF8String()});
    if (IsReadOnly(key))
        return false;
    Put(key, value);
    return true;
}

bool PropertySet::ReadValue(kelcore::utility::ImmutableString const& key, MK::SerializeableValueBase& value) const
{
    auto const found = mEntries.find(key);
    if (found == mEntries.end())
        return false;
    // Throws when the types differ, for instance a text entry (tag 11) read into an unsigned int
    // (tag 6).
    value.Assign(*found->second);
    return true;
}

void PropertySet::SetReadOnly(kelcore::utility::ImmutableString const& key, bool readOnly)
{
    if (readOnly)
        mReadOnly.insert(key);
    else
        mReadOnly.erase(key);
}

void PropertySet::Put(kelcore::utility::ImmutableString const& key, MK::SerializeableValueBase const& value)
{
    // The clone replaces the old entry whole, so a key may change its type here.
    mEntries[key].reset(value.Clone());
}

void PropertySet::Clear()
{
    mEntries.clear();
    mReadOnly.clear();
    mAllReadOnly = false;
}

}  // namespace host
