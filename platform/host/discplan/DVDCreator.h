#pragma once

#include <cstdint>

#include "discplan/DiscPlan.h"
#include "mk/IDVDLayoutTree.h"

namespace DVD {

// Builds the DVD layout of a source.
class IDVDCreator : public kelcore::classref::Unknown {
public:
    static inline kelcore::classref::InterfaceID const kInterfaceID
        = kelcore::utility::Guid::FromString("47D2F90B-35E8-4A1C-8B6F-D19C02E7A5B3");

    // Nonzero when there is no source or no project.
    virtual std::int32_t CreateDVDLayout(DiscPlan::IDVDSourceRef source, MK::IProjectRef project) = 0;

protected:
    ~IDVDCreator() override = default;
};

using IDVDCreatorRef = kelcore::classref::InterfaceRef<IDVDCreator, kelcore::classref::Unknown>;

inline kelcore::classref::ClassID const kDVDCreatorClassID
    = kelcore::utility::Guid::FromString("B6E0A4D8-7C31-4F95-A2B8-5D43E1F07C96");

namespace Utility {
// Applies the template to the layout of the source; nonzero when any of them is missing.
std::int32_t SetTemplateSpec(
    DiscPlan::IDVDSourceRef source, DiscPlan::IDVDTemplateSpecRef templateChoice, MK::IDVDLayoutTreeRef tree);
}  // namespace Utility

}  // namespace DVD
