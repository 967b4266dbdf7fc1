#pragma once

#include <cstdint>

#include "kelcore/UTF16String.h"
#include "kelcore/classref/InterfaceRef.h"
#include "kelcore/classref/Unknown.h"
#include "kelcore/utility/Guid.h"
#include "kitvault/PresetLoader.h"
#include "yrl/BatchOperation.h"

namespace Kitvault {

// Turns an export preset into the export of the active sequence.
class IPresetCompiler : public kelcore::classref::Unknown {
public:
    static inline kelcore::classref::InterfaceID const kInterfaceID
        = kelcore::utility::Guid::FromString("A4D16E83-2F5B-4C97-8E0A-61B3F7C29D54");

    // The export into the output file as a batch operation; the flag is the host's (recorded
    // with the export), the flags are reserved (0).
    virtual YRL::IBatchOperationRef Compile(kelcore::UTF16String const& output, bool flag, std::int32_t flags) = 0;

protected:
    ~IPresetCompiler() override = default;
};

using IPresetCompilerRef = kelcore::classref::InterfaceRef<IPresetCompiler>;

// The compiler of an export preset (one with a "Format" entry); empty for other presets and for
// no item. The flag is the host's.
IPresetCompilerRef GetPresetCompiler(IPresetItemRef item, bool flag);

}  // namespace Kitvault
