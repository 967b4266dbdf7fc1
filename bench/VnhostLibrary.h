// The library as vnhost starts it, over the simulated host with its demo project, for benches
// that run scripts in its engine "main"; stopped as vnhost stops it.
#pragma once

#include <stdexcept>

#include "EntryAPI.h"
#include "VlScript.h"
#include "app/SimulatedHost.h"
#include "kelcore/messaging/Station.h"
#include "kwx/ApplicationVersion.h"
#include "lt/ScriptActions/AutomationDataRepository.h"
#include "lt/Stations.h"
#include "yrl/Stations.h"

namespace bench {

// Starts the host and the library; the main engine, which the library makes.
inline VlScript::Engine* StartLikeVnhost()
{
    host::SimulatedHost::Start();
    host::SimulatedHost::OpenDemoProject();
    KWX::SetApplicationVersion("22.0");
    kelcore::messaging::CreateStation(YRL::kStation_Idle);
    kelcore::messaging::CreateStation(LT::kStation_ScriptManager);
    LT::ScriptActions::InitializeAutomationDataRepository();
    VN::Initialize();
    VN::SetDebugger();
    VlScript::Engine* const engine = VlScript::Engine::findEngine(VlCore::String("main"));
    if (!engine)
        throw std::runtime_error("the library made no engine \"main\"");
    return engine;
}

inline void StopLikeVnhost()
{
    VN::Terminate();
    host::SimulatedHost::Stop();
}

}  // namespace bench
