/*
 * Declares what an audio transition module offers, its display name, and the reference type that
 * holds one.
 */
#pragma once

#include "kelcore/UTF16String.h"
#include "kelcore/classref/InterfaceRef.h"
#include "kelcore/classref/Unknown.h"
#include "kelcore/utility/Guid.h"

namespace NR {

// A audio transition module of the media layer.
class IAudioTransitionModule : public kelcore::classref::Unknown {
public:
    static inline kelcore::classref::InterfaceID const kInterfaceID
        = kelcore::utility::Guid::FromString("B2822B59-1429-4727-A458-AA20E4C9147F");

    // ModuleView answers with an empty name when the model no longer finds the module.
    virtual kelcore::UTF16String GetDisplayName() const = 0;

protected:
    ~IAudioTransitionModule() override = default;
};

using IAudioTransitionModuleRef = kelcore::classref::InterfaceRef<IAudioTransitionModule>;

}  // namespace NR
