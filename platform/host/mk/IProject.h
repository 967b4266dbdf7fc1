#pragma once

#include <cstdint>

#include "kelcore/Result.h"
#include "kelcore/UTF16String.h"
#include "kelcore/classref/Unknown.h"
#include "kelcore/utility/Guid.h"
#include "mk/Refs.h"

namespace MK {

// The open project.
class IProject : public kelcore::classref::Unknown {
public:
    static inline kelcore::classref::InterfaceID const kInterfaceID
        = kelcore::utility::Guid::FromString("3012D678-3475-43C4-89F6-1F7A3D42FF2F");

    virtual kelcore::UTF16String GetName() const = 0;
    // The full path of the project's file; empty before it was first saved.
    virtual kelcore::UTF16String GetPath() const = 0;
    virtual IProjectSettingsRef GetSettings() const = 0;
    // The root bin; it converts to IProjectItemContainer.
    virtual IProjectItemRef GetRootItem() const = 0;
    // Writes the project to the file at path, which becomes the project's file. The flags are
    // the host's (the scripting layer passes 1, 1, 0); the out reference receives the saved
    // project. 0 on success, a negative code when the file could not be written.
    virtual kelcore::Result SaveAs(kelcore::UTF16String const& path, std::int32_t flags1, IProjectRef& saved,
        std::int32_t flags2, std::int32_t flags3)
        = 0;

protected:
    ~IProject() override = default;
};

}  // namespace MK
