#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "EntryAPI.h"
#include "ObjectModelFixture.h"
#include "VlCore.h"
#include "VlScript.h"
#include "app/SimulatedHost.h"
#include "base/EventLoop.h"
#include "base/HostClock.h"
#include "base/HostLog.h"
#include "kelcore/messaging/Station.h"
#include "kwx/ApplicationVersion.h"
#include "lt/Stations.h"
#include "yrl/Stations.h"

namespace objectmodeltest {

// The library as the host starts it (Initialize, then SetDebugger, so `kod` exists), over the
// simulated host with the demo project open and the host clock virtual.
class RootTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        host::SimulatedHost::Start();
        host::SimulatedHost::OpenDemoProject();
        host::HostClock::Instance().UseVirtual(1000);
        host::EventLoop::Instance().Reset();
        host::HostLog::Instance().Clear();
        KWX::SetApplicationVersion("22.0");
        kelcore::messaging::CreateStation(YRL::kStation_Idle);
        kelcore::messaging::CreateStation(LT::kStation_ScriptManager);
        VN::Initialize();
        VN::SetDebugger();
    }

    void TearDown() override
    {
        VN::Terminate();
        host::EventLoop::Instance().Reset();
        host::HostClock::Instance().UseReal();
        host::SimulatedHost::Stop();
    }

    // The value's text form in the engine "main", or "ERROR <code>: <text>" (the error is cleared).
    static std::string Eval(std::string const& text)
    {
        VlScript::Engine* const engine = VlScript::Engine::findEngine(VlCore::String("main"));
        if (!engine)
            return "NO ENGINE";
        VlCore::Variant result;
        int const code = engine->evaluate(VlCore::String(text), &result, VlScript::kEvalResult);
        if (code != 0) {
            std::string out = "ERROR " + std::to_string(code) + ": " + engine->getLastError().getText().encode();
            engine->clearError();
            return out;
        }
        return result.toString().encode();
    }

    template <class Message>
    static void Broadcast(char const* station, Message const& message)
    {
        kelcore::messaging::BroadcastMessage(station, message);
    }

    static std::size_t Count(char const* call) { return host::HostLog::Instance().EntriesOf(call).size(); }

    static constexpr char const* kBadArguments = "ERROR 20: Bad argument list";
    static constexpr char const* kInvalidObject = "ERROR 40: Object is invalid";
};

}  // namespace objectmodeltest
