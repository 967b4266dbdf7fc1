#pragma once

#include <cstdint>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "kelcore/UTF16String.h"
#include "kelcore/classref/InterfaceRef.h"
#include "kelcore/classref/Unknown.h"
#include "kelcore/utility/Guid.h"

namespace VZ {

// One content-analysis filter.
class IVZFilterModule : public kelcore::classref::Unknown {
public:
    static inline kelcore::classref::InterfaceID const kInterfaceID
        = kelcore::utility::Guid::FromString("3E4F5A6B-7C8D-4E9F-A0B1-C2D3E4F5A6B7");

    virtual kelcore::UTF16String GetName() const = 0;
    // The filter's tags in groups, by id; the text of a tag id (empty for one it does not give).
    struct TagEntry {
        std::int32_t id = 0;
    };
    using TagGroups = std::vector<std::vector<TagEntry>>;
    virtual boost::shared_ptr<TagGroups const> GetTagGroups() const = 0;
    virtual kelcore::UTF16String GetTagText(std::int32_t tagId) const = 0;

protected:
    ~IVZFilterModule() override = default;
};

using IVZFilterModuleRef = kelcore::classref::InterfaceRef<IVZFilterModule>;

class IVZPluginManager : public kelcore::classref::Unknown {
public:
    static inline kelcore::classref::InterfaceID const kInterfaceID
        = kelcore::utility::Guid::FromString("8A9B0C1D-2E3F-4A5B-9C6D-7E8F9A0B1C2D");

    // Appends the installed analysis filters in the host's order.
    virtual void GetFilterModules(std::vector<IVZFilterModuleRef>& modules) const = 0;

protected:
    ~IVZPluginManager() override = default;
};

// The analysis plug-in manager; empty when content analysis is not available.
kelcore::classref::InterfaceRef<IVZPluginManager> GetVZPluginManager();

}  // namespace VZ
