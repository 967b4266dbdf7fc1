#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "kelcore/UTF16String.h"
#include "kelcore/classref/InterfaceRef.h"
#include "kelcore/classref/Unknown.h"
#include "kelcore/utility/Guid.h"

namespace Kitvault {

using DescriptionEntries = std::vector<std::pair<kelcore::UTF16String, kelcore::UTF16String>>;

// One preset of the library.
class IPresetItem : public kelcore::classref::Unknown {
public:
    static inline kelcore::classref::InterfaceID const kInterfaceID
        = kelcore::utility::Guid::FromString("0C61B8F4-2E7D-4A93-9D05-7B3F1A6E84C2");

    // Fills entries with the preset's (key, value) description entries, in the library's order.
    virtual void GetDescription(DescriptionEntries& entries) const = 0;
    // The extension of the files the preset makes, without the dot ("mp4").
    virtual kelcore::UTF16String GetFileExtension() const = 0;

protected:
    ~IPresetItem() override = default;
};

using IPresetItemRef = kelcore::classref::InterfaceRef<IPresetItem>;

// Loads presets of the library by name.
class IPresetLoader : public kelcore::classref::Unknown {
public:
    static inline kelcore::classref::InterfaceID const kInterfaceID
        = kelcore::utility::Guid::FromString("E3A9574D-61C0-4B2F-8A7E-95D4C02B16F8");

    // The preset of the name; empty when the library has none. The flags are reserved (0).
    virtual IPresetItemRef LoadPreset(kelcore::UTF16String const& name, std::int32_t flags) = 0;

protected:
    ~IPresetLoader() override = default;
};

using IPresetLoaderRef = kelcore::classref::InterfaceRef<IPresetLoader>;

// The process-wide loader; empty when the library is not installed.
IPresetLoaderRef GetPresetLoader();

}  // namespace Kitvault
