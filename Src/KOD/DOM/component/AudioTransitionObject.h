#pragma once

#include "ScriptObject.h"
#include "kelcore/UTF16String.h"
#include "kelcore/classref/InterfaceRef.h"
#include "nr/IAudioTransitionModule.h"

namespace KVR::DOM {

// A script's handle on an audio transition that a lookup found, or on nothing when none matched.
class AudioTransitionObject : public KVR::Engine::ScriptObject {
public:
    AudioTransitionObject();
    ~AudioTransitionObject() override;

    void SetTransition(kelcore::classref::InterfaceRef<NR::IAudioTransitionModule> const& module);
    kelcore::classref::InterfaceRef<NR::IAudioTransitionModule> GetBaseObject() const { return mTransitionModule; }
    // The module's display name; empty without a module.
    kelcore::UTF16String GetName() const;

private:
    kelcore::classref::InterfaceRef<NR::IAudioTransitionModule> mTransitionModule;
};

}  // namespace KVR::DOM
