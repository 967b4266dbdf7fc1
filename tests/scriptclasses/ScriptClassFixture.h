#pragma once
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

#include "EndpointPeer.h"
#include "TressilTalk.h"
#include "TressilTalkEndpointTimes.h"
#include "TressilTalkLiveObject.h"
#include "TressilTalkVorlangHandler.h"
#include "TressilTalkWaitTimes.h"
#include "VlCore.h"
#include "VlScript.h"

// A host of the script classes: the scripting core, the engine "main", the classes registered
// under "tester-1.0", its main endpoint with the receive hook, and short messaging cycles.
// Every test has a HOME and a runtime folder of its own.
class ScriptClassTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        char const* tmp = std::getenv("TMPDIR");
        std::string base = std::string(tmp ? tmp : "/tmp") + "/scriptclass.XXXXXX";
        ASSERT_NE(mkdtemp(base.data()), nullptr);
        folder = base;
        // One HOME for the whole program: the process keeps the user's key it read first.
        static std::string const home = folder + "/home";
        if (home.compare(0, folder.size(), folder) == 0) {
            ASSERT_EQ(mkdir(home.c_str(), 0700), 0);
        }
        std::string const runtime = folder + "/run";
        ASSERT_EQ(mkdir(runtime.c_str(), 0700), 0);
        setenv("HOME", home.c_str(), 1);
        setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
        TressilTalkData::EndpointTimes::setCycleMilliseconds(10);
        TressilTalkData::WaitTimes::setPingSecondMilliseconds(100);

        ASSERT_TRUE(VlCore::InitTerm::init());
        ASSERT_TRUE(VlScript::InitTerm::init());
        ASSERT_TRUE(VlObjects::TressilTalkLiveObject::InitTerm::init(VlCore::String("tester-1.0"), true));
        engine = VlScript::Engine::createEngine(0x10000);
        engine->setName(VlCore::String("main"));
        endpoint = new VlObjects::TressilTalk(
            "tester-1.0", new VlObjects::TressilTalkLiveObject::VorlangHandler(engine), true, nullptr);
        ASSERT_EQ(eval("TressilTalk.onReceive = function(iac) {return eval(iac.body);}\n0"), "0");
    }

    void TearDown() override
    {
        delete endpoint;
        if (engine)
            engine->release();
        VlObjects::TressilTalkLiveObject::InitTerm::exit();
        VlScript::InitTerm::exit();
        VlCore::InitTerm::exit();
        TressilTalkData::EndpointTimes::reset();
        TressilTalkData::WaitTimes::reset();
    }

    // The result's text, or "ERROR <code>: <text>".
    std::string eval(char const* text)
    {
        VlCore::Variant result;
        int code = engine->evaluate(VlCore::String(text), &result, VlScript::kEvalResult);
        if (code != 0) {
            std::string out = "ERROR " + std::to_string(code) + ": " + engine->getLastError().getText().encode();
            engine->clearError();
            return out;
        }
        return result.toString().encode();
    }
    std::string eval(std::string const& text) { return eval(text.c_str()); }

    // Pumps the messaging layer until the script condition holds or the wait is over.
    bool pumpUntil(char const* condition, int waitMs = 8000)
    {
        auto const end = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
        while (eval(condition) != "true") {
            if (std::chrono::steady_clock::now() > end)
                return false;
            VlObjects::TressilTalk::pump(VlObjects::TressilTalk::kBoth, nullptr);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return true;
    }

    std::unique_ptr<EndpointPeer> startPeer(char const* name, char const* script = nullptr)
    {
        std::vector<std::string> arguments {SCRIPTPEER, name};
        if (script)
            arguments.push_back(script);
        std::unique_ptr<EndpointPeer> peer(new EndpointPeer(arguments));
        peerName = peer->waitReady();
        return peer;
    }

    std::string folder;
    std::string peerName;
    VlScript::Engine* engine = nullptr;
    VlObjects::TressilTalk* endpoint = nullptr;
};
