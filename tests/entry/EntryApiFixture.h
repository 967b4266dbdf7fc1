#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EntryAPI.h"
#include "EntryFixture.h"
#include "VlCore.h"
#include "VlScript.h"
#include "base/HostLog.h"
#include "kelcore/messaging/Station.h"
#include "kwx/ApplicationVersion.h"
#include "lt/Stations.h"
#include "yrl/Stations.h"

namespace entrytest {

// The stand-in host as the host program sets it up, with nothing of the library started: each
// test calls the entry API itself, and whatever it left running is shut down afterwards.
class EntryApiTest : public ::testing::Test {
protected:
    static constexpr char const* kVersion = "22.0";

    void SetUp() override
    {
        host::HostLog::Instance().Clear();
        kelcore::debug::ClearContractViolations();
        KWX::SetApplicationVersion(kVersion);
        kelcore::messaging::CreateStation(YRL::kStation_Idle);
        kelcore::messaging::CreateStation(LT::kStation_ScriptManager);
    }

    void TearDown() override
    {
        VN::Terminate();
        EXPECT_FALSE(VlCore::InitTerm::isInitialized());
    }

    static kelcore::Result Run(std::string const& text, std::vector<std::string> const& arguments = {})
    {
        return VN::RunScript(VN::CreateDynamicScriptObject(text, arguments));
    }

    // The value's text form in the engine "main", or "ERROR <code>" (the error is cleared);
    // "NO ENGINE" when there is none.
    static std::string Eval(std::string const& text)
    {
        VlScript::Engine* const engine = VlScript::Engine::findEngine(VlCore::String("main"));
        if (!engine)
            return "NO ENGINE";
        VlCore::Variant result;
        int const code = engine->evaluate(VlCore::String(text), &result, VlScript::kEvalResult);
        if (code != 0) {
            engine->clearError();
            return "ERROR " + std::to_string(code);
        }
        return result.toString().encode();
    }

    static std::vector<host::HostLog::Entry> MessageBoxes()
    {
        return host::HostLog::Instance().EntriesOf("TVN::MessageBox");
    }

    TempFolder folder;
};

}  // namespace entrytest
