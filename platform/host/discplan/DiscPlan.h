#pragma once

#include <cstdint>

#include "kelcore/UTF16String.h"
#include "kelcore/classref/InterfaceRef.h"
#include "kelcore/classref/Unknown.h"
#include "kelcore/utility/Guid.h"
#include "mk/Refs.h"

namespace DiscPlan {

using DVDCreationMode = std::int32_t;

// Codes of IDVDSource::GetSourceStatus.
enum DVDSourceStatus : std::int32_t {
    kDVDSourceStatus_OK = 0,
    kDVDSourceStatus_NoLayout = 1,
    kDVDSourceStatus_UnknownTemplate = 2,
};

// Which menu template to apply, and how the disc is made.
class IDVDTemplateSpec : public kelcore::classref::Unknown {
public:
    static inline kelcore::classref::InterfaceID const kInterfaceID
        = kelcore::utility::Guid::FromString("9E41D3A2-60B7-4C58-8F1D-27A5C6E93B04");

    virtual void InitializeSpec(
        kelcore::UTF16String name, kelcore::UTF16String category, DVDCreationMode mode, std::int32_t flags)
        = 0;
    virtual kelcore::UTF16String GetName() const = 0;
    virtual kelcore::UTF16String GetCategory() const = 0;

protected:
    ~IDVDTemplateSpec() override = default;
};

using IDVDTemplateSpecRef = kelcore::classref::InterfaceRef<IDVDTemplateSpec, kelcore::classref::Unknown>;

inline kelcore::classref::ClassID const kDVDTemplateSpecClassID
    = kelcore::utility::Guid::FromString("2F6C8B15-A4D9-4E07-B3C2-81E5F09D6A73");

// A sequence as the source of a DVD.
class IDVDSource : public kelcore::classref::Unknown {
public:
    static inline kelcore::classref::InterfaceID const kInterfaceID
        = kelcore::utility::Guid::FromString("C83A5E69-1B2F-4D70-9A46-E05B7D31C28F");

    // kDVDSourceStatus_OK when the source's layout carries a template the host knows.
    virtual std::int32_t GetSourceStatus() const = 0;

protected:
    ~IDVDSource() override = default;
};

using IDVDSourceRef = kelcore::classref::InterfaceRef<IDVDSource, kelcore::classref::Unknown>;

namespace DiscPlanUtility {
// The project's way of making discs; 0 without a project.
DVDCreationMode GetDVDCreationMode(MK::IProjectRef project);
}  // namespace DiscPlanUtility

// Empty for an empty or removed sequence.
IDVDSourceRef GetDVDSourceFromSequence(MK::ISequenceRef sequence);

}  // namespace DiscPlan
