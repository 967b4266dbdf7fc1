#pragma once

#include <cstdint>

#include "kelcore/UTF16String.h"
#include "kelcore/classref/Unknown.h"
#include "kelcore/utility/Guid.h"
#include "mk/Refs.h"

namespace MK {

// The content of a title made with the titler.
class ITitlerMedia : public kelcore::classref::Unknown {
public:
    static inline kelcore::classref::InterfaceID const kInterfaceID
        = kelcore::utility::Guid::FromString("FDA10FFD-1F0C-47C8-8D95-178216B16A89");

    virtual kelcore::UTF16String GetTitleText() const = 0;

protected:
    ~ITitlerMedia() override = default;
};

}  // namespace MK
