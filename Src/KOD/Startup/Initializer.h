// The object model's initialiser, which makes the script global `kod`.
#pragma once

#include "kelcore/utility/RefCountedObject.h"

namespace KVR {

// Starts the object model: stores the host's long-lived automation records while it lives, and
// once initialised makes the root object the script global `kod` in the engine "main".
class Initializer : public kelcore::utility::RefCountedObject {
public:
    Initializer();
    // Expects Terminate first; one that was not terminated is reported and terminated here.
    ~Initializer() override;
    Initializer(Initializer const&) = delete;
    Initializer& operator=(Initializer const&) = delete;

    // A second call does nothing.
    virtual void Initialize();
    // Ends the engine environment (and with it `kod`); nothing before Initialize.
    virtual void Terminate();

    bool IsInitialized() const { return mInitialized; }

private:
    bool mInitialized;
    bool mEnvironmentStarted;
};

}  // namespace KVR
