#pragma once

#include "ScriptObject.h"
#include "kelcore/UTF16String.h"
#include "kelcore/classref/InterfaceRef.h"
#include "nr/IVideoTransitionModule.h"

namespace KVR::DOM {

// A script's handle on a video transition that a lookup found, or on nothing when none matched.
class VideoTransitionObject : public KVR::Engine::ScriptObject {
public:
    VideoTransitionObject();
    ~VideoTransitionObject() override;

    void SetTransition(kelcore::classref::InterfaceRef<NR::IVideoTransitionModule> const& module);
    kelcore::classref::InterfaceRef<NR::IVideoTransitionModule> GetBaseObject() const { return mTransitionModule; }
    // The module's display name; empty without a module.
    kelcore::UTF16String GetName() const;

private:
    kelcore::classref::InterfaceRef<NR::IVideoTransitionModule> mTransitionModule;
};

}  // namespace KVR::DOM
