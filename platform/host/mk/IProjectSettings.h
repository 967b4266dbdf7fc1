#pragma once

#include "kelcore/UTF16String.h"
#include "kelcore/classref/Unknown.h"
#include "kelcore/utility/Guid.h"
#include "kelmediatypes/TimeDisplay.h"
#include "mk/IVideoSettings.h"
#include "mk/Refs.h"

namespace MK {

// The settings of a project.
class IProjectSettings : public kelcore::classref::Unknown {
public:
    static inline kelcore::classref::InterfaceID const kInterfaceID
        = kelcore::utility::Guid::FromString("018F0495-3A64-4379-A866-3226EA1FF2FF");

    // The name of the project the settings belong to.
    virtual kelcore::UTF16String GetProjectName() const = 0;
    // The video settings; empty once the project is closed.
    virtual IVideoSettingsRef GetVideoSettings() const = 0;
    // How the project writes times.
    virtual kelmediatypes::TimeDisplay GetTimeDisplay() const = 0;

protected:
    ~IProjectSettings() override = default;
};

}  // namespace MK
