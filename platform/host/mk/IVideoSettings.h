/*
 * Declares the interface for reading a project's video frame rate; it is reference counted, so
 * holders keep it through IVideoSettingsRef, and the protected destructor stops them from deleting
 * it directly.
 */
#pragma once

#include "kelcore/classref/InterfaceRef.h"
#include "kelcore/classref/Unknown.h"
#include "kelcore/utility/Guid.h"
#include "kelmediatypes/FrameRate.h"

namespace MK {

// The video settings of a project.
class IVideoSettings : public kelcore::classref::Unknown {
public:
    static inline kelcore::classref::InterfaceID const kInterfaceID
        = kelcore::utility::Guid::FromString("7C3A91E5-0B62-4D8F-A514-E96F2B08C3D7");

    virtual kelmediatypes::FrameRate GetFrameRate() const = 0;

protected:
    ~IVideoSettings() override = default;
};

using IVideoSettingsRef = kelcore::classref::InterfaceRef<IVideoSettings>;

}  // namespace MK
