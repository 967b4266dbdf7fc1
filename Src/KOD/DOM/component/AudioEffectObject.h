#pragma once

#include "ScriptObject.h"
#include "kelcore/UTF16String.h"
#include "kelcore/classref/InterfaceRef.h"
#include "nr/IFilterModule.h"

namespace KVR::DOM {

// A script's handle on an audio effect (an audio filter module) that a lookup found, or on nothing when none matched.
class AudioEffectObject : public KVR::Engine::ScriptObject {
public:
    AudioEffectObject();
    ~AudioEffectObject() override;

    void SetFilter(kelcore::classref::InterfaceRef<NR::IFilterModule> const& module);
    kelcore::classref::InterfaceRef<NR::IFilterModule> GetBaseObject() { return mFilterModule; }
    // The module's display name; empty without a module.
    kelcore::UTF16String GetName() const;
    // The first channel layout the filter works on, asked in the order stereo, mono, 5.1; -1 for
    // none (scripts read 4294967295).
    int GetChannelType() const;

private:
    kelcore::classref::InterfaceRef<NR::IFilterModule> mFilterModule;
};

}  // namespace KVR::DOM
