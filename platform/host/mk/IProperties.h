#pragma once

#include <cstdint>

#include "kelcore/classref/InterfaceRef.h"
#include "kelcore/classref/Unknown.h"
#include "kelcore/messaging/Station.h"
#include "kelcore/messaging/TypedMessage.h"
#include "kelcore/utility/Guid.h"
#include "kelcore/utility/ImmutableString.h"
#include "mk/SerializeableValue.h"

namespace MK {

// Posted to the UI thread on the store's warning station when a write meets a read-only entry.
struct OverrideReadOnlyPropertyWarningMessage
    : kelcore::messaging::TypedMessage<OverrideReadOnlyPropertyWarningMessage> {
    static constexpr char const* kTypeName = "MK::OverrideReadOnlyPropertyWarningMessage";
};

// A set of typed entries by key: the host's preferences, an undo entry's properties.
class IProperties : public kelcore::classref::Unknown {
public:
    static inline kelcore::classref::InterfaceID const kInterfaceID
        = kelcore::utility::Guid::FromString("9B2D4E61-7F03-4C8A-A5E2-3D16F0B8C947");

    virtual bool IsReadOnly(kelcore::utility::ImmutableString const& key) const = 0;
    // Where the set posts its warnings.
    virtual kelcore::messaging::StationName GetWarningStation() const = 0;
    // Stores a copy of the value; whether it was stored. The flags are the host's.
    virtual bool StoreValue(
        kelcore::utility::ImmutableString const& key, SerializeableValueBase const& value, std::uint8_t flags)
        = 0;
    // Copies the entry into value; false (value unchanged) when the key is not set. A value of
    // another type throws exSerializeableTypeMismatch.
    virtual bool ReadValue(kelcore::utility::ImmutableString const& key, SerializeableValueBase& value) const = 0;
    // Brings the set up to date with what the host changed meanwhile; called before reads.
    virtual bool Synchronize() = 0;

    // Writes the value unless the entry is read-only, in which case the UI is warned and nothing
    // is written. The option is the host's.
    template <class T>
    bool SetValue(kelcore::utility::ImmutableString const& key, T const& value, std::uint8_t flags, bool option);

protected:
    ~IProperties() override = default;
};

using IPropertiesRef = kelcore::classref::InterfaceRef<IProperties>;

template <class T>
bool IProperties::SetValue(kelcore::utility::ImmutableString const& key, T const& value, std::uint8_t flags, bool)
{
    if (IsReadOnly(key)) {
        kelcore::messaging::PostMessageToUIThread(GetWarningStation(), OverrideReadOnlyPropertyWarningMessage(), false);
        return false;
    }
    SerializeableValue<T> const holder(value);
    return StoreValue(key, holder, flags);
}

namespace PropertyKeyValue {

// Reads a text entry into text; text is left as it was when the key is not set.
bool GetValue(IProperties const& properties, kelcore::utility::ImmutableString const& key, kelcore::UTF16String& text);

}  // namespace PropertyKeyValue

}  // namespace MK
