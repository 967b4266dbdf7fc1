#pragma once

#include "ScriptObject.h"
#include "kelcore/UTF16String.h"
#include "kelcore/classref/InterfaceRef.h"
#include "nr/IFilterModule.h"

namespace KVR::DOM {

// A script's handle on a video effect (a video filter module) that a lookup found, or on nothing when none matched.
class VideoEffectObject : public KVR::Engine::ScriptObject {
public:
    VideoEffectObject();
    ~VideoEffectObject() override;

    void SetFilter(kelcore::classref::InterfaceRef<NR::IFilterModule> const& module);
    kelcore::classref::InterfaceRef<NR::IFilterModule> GetBaseObject() { return mFilterModule; }
    // The module's display name; empty without a module.
    kelcore::UTF16String GetName() const;

private:
    kelcore::classref::InterfaceRef<NR::IFilterModule> mFilterModule;
};

}  // namespace KVR::DOM
