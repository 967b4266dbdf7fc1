#pragma once

#include <string>

#include "EntryAPI.h"
#include "EntryApiFixture.h"
#include "TressilTalkStationRecorder.h"
#include "app/SimulatedHost.h"
#include "model/HostModel.h"

namespace entrytest {

// The main engine with its globals `app` and `document` over a running simulated host, and a
// recorder of what reaches the host on the scripting layer's station.
class AutomationTest : public EntryApiTest {
protected:
    void SetUp() override
    {
        EntryApiTest::SetUp();
        host::SimulatedHost::Start();
        VN::Initialize();
    }

    void TearDown() override
    {
        EntryApiTest::TearDown();
        host::SimulatedHost::Stop();
    }

    static host::model::ProjectState const* OpenProject() { return host::model::HostModel::Instance().Project(); }

    // A script that gives the error number the statement ends with, or "none".
    static std::string ErrorNumberOf(std::string const& statement)
    {
        return "try { " + statement + "; 'none' } catch (e) { String(e.number) }";
    }

    // Calls of one host operation so far.
    static std::size_t CallsOf(std::string const& call) { return host::HostLog::Instance().EntriesOf(call).size(); }

    TressilTalkStationRecorder station;
};

}  // namespace entrytest
