#pragma once

#include "kelcore/classref/InterfaceRef.h"
#include "kelcore/classref/Unknown.h"
#include "kelcore/utility/Guid.h"

namespace NQL {

// The in-product notification service's client.
class IGNSSupport : public kelcore::classref::Unknown {
public:
    static inline kelcore::classref::InterfaceID const kInterfaceID
        = kelcore::utility::Guid::FromString("4C5D6E7F-8091-4A2B-B3C4-D5E6F7081920");

    // Whether a user is signed in to the service.
    virtual bool IsUserSignedIn() const = 0;

protected:
    ~IGNSSupport() override = default;
};

namespace GNS {
bool IsGNSSupported();
// The service's client; empty when the service is not running.
kelcore::classref::InterfaceRef<IGNSSupport> GetInstance();
// Host side: whether the service is supported, running, and has a user signed in.
void SetState(bool supported, bool running, bool signedIn);
}  // namespace GNS

}  // namespace NQL
