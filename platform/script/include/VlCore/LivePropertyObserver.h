#pragma once
#include <string>

namespace VlCore {

class LivePropertyManager;

// Told when a row of an observed property manager is registered or removed, so that script
// objects that publish the rows as their own properties stay in step with them.
class LivePropertyObserver {
public:
    virtual void rowChanged(LivePropertyManager const& manager, std::string const& name) = 0;

protected:
    ~LivePropertyObserver() = default;
};

}  // namespace VlCore
