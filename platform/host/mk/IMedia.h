#pragma once

#include <cstdint>

#include "kelcore/UTF16String.h"
#include "kelcore/classref/Unknown.h"
#include "kelcore/utility/Guid.h"
#include "mk/IExecutor.h"
#include "mk/Refs.h"
#include "nf/BinaryData.h"

namespace MK {

// One media of a master clip: a file, or media the host generates (a title).
class IMedia : public kelcore::classref::Unknown {
public:
    static inline kelcore::classref::InterfaceID const kInterfaceID
        = kelcore::utility::Guid::FromString("791386BD-A823-4320-B6D2-7B56CEA3B7ED");

    virtual kelcore::UTF16String GetFilePath() const = 0;
    // The object that holds the media's content; a title's answers as ITitlerMedia.
    virtual kelcore::classref::InterfaceRef<kelcore::classref::Unknown> GetMediaInterface() const = 0;
    // An action that stores a title, in the titler's data form, into this media; run it with
    // the media's executor (a title's media has one).
    virtual IActionRef CreateTitleAction(NF::BinaryData const& data) const = 0;

protected:
    ~IMedia() override = default;
};

}  // namespace MK
