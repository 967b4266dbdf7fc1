#pragma once
#include "VlCore/Refcountable.h"
#include "VlCore/String.h"

namespace VlScript {
class DebugAPI;
class Engine;
}  // namespace VlScript

namespace VlObjects {

class IDEBackend;

// The backend's record of one engine.
class IDEEngineData : public VlCore::Root {
public:
    // backend: only a record made with one gets (and gives back) a debugging context.
    IDEEngineData(IDEBackend* backend, VlScript::Engine* engine, bool temporary);

    // The engine's debug interface ('debg'), or what a provider gives in its place (tests).
    static VlScript::DebugAPI* debugAPIOf(VlScript::Engine* engine);
    using DebugAPIProvider = VlScript::DebugAPI* (*)(VlScript::Engine* engine);
    static void setDebugAPIProvider(DebugAPIProvider provider);

    IDEBackend* mBackend;
    VlScript::Engine* mEngine;
    VlCore::String mName;
    VlScript::DebugAPI* mDebugAPI;
    void* mContext;
    bool mStop;
    bool mInBreak;
    // Made for the length of one request; the end of a script does not remove it.
    bool mTemporary;

protected:
    // Sets the engine's profiling level to 0 (not for a record of one request) and gives the
    // context back.
    ~IDEEngineData() override;
};

}  // namespace VlObjects
