#pragma once

#include <cstdint>

#include "kelcore/UTF16String.h"
#include "kelcore/classref/InterfaceRef.h"
#include "kelcore/classref/Unknown.h"
#include "kelcore/utility/Guid.h"
#include "kitvault/PresetLoader.h"
#include "yrl/BatchOperation.h"

namespace Kitvault {

// Turns an export preset into the operation that renders the open project's active sequence
// with it.
class IPresetCompiler : public kelcore::classref::Unknown {
public:
    static inline kelcore::classref::InterfaceID const kInterfaceID
        = kelcore::utility::Guid::FromString("61F4B2D9-0A83-4C7E-95B1-D8E36C0A27F4");

    // The operation that writes fileName; empty when the host cannot make one. The flag is the
    // host's (recorded with the export), the flags are reserved (0).
    virtual YRL::IBatchOperationRef CreateBatchOperation(
        kelcore::UTF16String const& fileName, bool compile, std::int32_t flags)
        = 0;

protected:
    ~IPresetCompiler() override = default;
};

using IPresetCompilerRef = kelcore::classref::InterfaceRef<IPresetCompiler, kelcore::classref::Unknown>;

// The compiler of an export preset (one with a "Format" entry); empty for other presets, for no
// item and while the host has none. The flag is the host's.
IPresetCompilerRef GetPresetCompiler(IPresetItemRef const& item, bool forExport);

}  // namespace Kitvault

namespace host {

// What the simulated host's export machinery can do (host side settings).
struct ExportMachinery {
    bool compilerPresent = true;
    bool batchOperationPresent = true;

    static ExportMachinery& Instance();
};

}  // namespace host
