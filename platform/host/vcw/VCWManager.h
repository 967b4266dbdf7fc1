#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "kelcore/UTF16String.h"
#include "kelcore/classref/InterfaceRef.h"
#include "kelcore/classref/Unknown.h"
#include "kelcore/utility/Guid.h"

namespace VCW {

// The catalogue's record of one media.
class IVCWMedia {
public:
    virtual ~IVCWMedia() = default;
    // The ids of the media's tags, in the record's order.
    virtual std::vector<std::uint32_t> GetTagIDs() const = 0;
    virtual std::string GetXMPPath() const = 0;
    // The media file's path.
    virtual kelcore::UTF16String GetFilePath() const = 0;
};

// What the catalogue knows of one tag.
class IVCWTagInfo {
public:
    virtual ~IVCWTagInfo() = default;
    virtual kelcore::UTF16String GetName() const = 0;
};

class IVCWTagDepot : public kelcore::classref::Unknown {
public:
    static inline kelcore::classref::InterfaceID const kInterfaceID
        = kelcore::utility::Guid::FromString("5B1C9A1E-7B7E-4C65-9E49-0C3C2D3A6E11");

    // Null for an id the depot does not know.
    virtual boost::shared_ptr<IVCWTagInfo> GetTagInfo(std::uint32_t tagID) const = 0;

protected:
    ~IVCWTagDepot() override = default;
};

// The media catalogue (the catalogue application's database) as the host reaches it.
class IVCWManager : public kelcore::classref::Unknown {
public:
    static inline kelcore::classref::InterfaceID const kInterfaceID
        = kelcore::utility::Guid::FromString("7C3D8E9F-1A2B-4C5D-8E6F-7A8B9C0D1E2F");

    // Null for media the catalogue has no record of.
    virtual boost::shared_ptr<IVCWMedia> GetMedia(std::uint32_t mediaID) const = 0;
    virtual kelcore::classref::InterfaceRef<IVCWTagDepot> GetTagDepot() const = 0;

protected:
    ~IVCWManager() override = default;
};

// The catalogue; empty when the catalogue is not available.
kelcore::classref::InterfaceRef<IVCWManager> GetVCWManager();

}  // namespace VCW
