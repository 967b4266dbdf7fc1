/*
 * Builds the surroundings in which a debugger backend can be asked things directly, without a
 * second process. A request helper packs headers and body into a message and hands it to the
 * backend, which reaches the engine's debug interface through a provider that returns the fake.
 * The fake records what arrives and answers from fields the test fills in beforehand. The provider
 * and the context check are process-wide, so setup installs them for one test and teardown takes
 * them away again.
 */
#pragma once
// A process with messaging set up under "host-1.0", the core, the engine "main" and a debugger
// backend, whose engines answer through a fake debug interface.
#include "DebugProtocol.h"
#include "IDEBackend.h"
#include "IDEEngineData.h"
#include "SoString.h"
#include "TressilTalk.h"
#include "TressilTalkInitTerm.h"
#include "TressilTalkMessage.h"
#include "TressilTalkMsgHandler.h"
#include "VlCore.h"
#include "VlCore/Services.h"
#include "VlCore/XML.h"
#include "VlScript.h"
#include "VlScript/DebugAPI.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace debugger_test {

using VlCore::String;
using VlObjects::SoString;
using Message = VlObjects::TressilTalk::Message;

// Goes by the stored length, so text with a NUL inside comes through whole.
inline std::string str(const SoString& text)
{
    return std::string(text.text(), std::size_t(text.length()));
}

// Answers as the test says and records what it is asked.
class FakeDebugAPI : public VlScript::DebugAPI {
public:
    // Each command is kept as its code taken as one character, with "!" added when errors are to
    // be ignored: code 'x' with ignoreErrors is recorded as "x!".
    int command(int code, bool ignoreErrors) override
    {
        commands.push_back(std::string(1, char(code)) + (ignoreErrors ? "!" : ""));
        return 0;
    }
    std::unique_ptr<VlCore::XML> executeXML(const VlCore::XML& request, VlCore::Error& error) override
    {
        // Recorded before the lookup, so requests without a prepared reply show up too.
        requests.push_back(request.toXMLString().encode());
        auto it = replies.find(request.getName().encode());
        // Element names the test has not prepared fall through to the static handling of the base
        // interface; a prepared reply is parsed anew for each request.
        if (it == replies.end())
            return executeStaticXML(request, error);
        return VlCore::XML::parse(String(it->second), error);
    }
    int evaluate(const String&, VlCore::Variant& result, VlCore::Error&) override
    {
        // The expression is ignored. The fixed text lets a test tell an evaluation that went
        // through this interface from one done by the real engine.
        result.setString(String("in frame"));
        return 0;
    }
    bool isPaused() const override { return paused; }
    std::vector<VlScript::ProfilerData> getProfilerData() const override { return profile; }
    void resetProfilerData() override { ++resets; }
    VlScript::ScriptInfo getScript() const override { return script; }
    int getSourceLine() const override { return 7; }
    String getSourceFile() const override { return String("/s/a.js"); }
    int getStackDepth() const override { return 3; }
    int getContextLevel() const override { return level; }
    void setContextLevel(int l) override { level = l; }
    void setBreakpoint(const String&, int) override {}
    void clearBreakpoints() override {}

    std::vector<std::string> commands;
    std::vector<std::string> requests;
    std::map<std::string, std::string> replies;  // element name -> reply XML
    std::vector<VlScript::ProfilerData> profile;
    VlScript::ScriptInfo script;
    bool paused = false;
    int level = 0;
    int resets = 0;
};

// The main endpoint needs a handler, but these tests send their requests straight to the backend,
// so it just answers 0.
class IgnoringHandler : public VlObjects::TressilTalk::MsgHandler {
public:
    long handleMessage(int, Message&, SoString*) override { return 0; }
};

class BackendTest : public ::testing::Test {
protected:
    // The order matters: the private runtime folder has to be in the environment before messaging
    // starts, the core comes up before messaging and the engine, and the fake is in place before
    // the backend is created and attached.
    void SetUp() override
    {
        const char* tmp = std::getenv("TMPDIR");
        std::string base = std::string(tmp ? tmp : "/tmp") + "/backend.XXXXXX";
        // mkdtemp replaces the X's in the string itself, so base holds the real folder name only
        // after this call.
        ASSERT_NE(mkdtemp(base.data()), nullptr);
        folder = base;
        const std::string runtime = folder + "/run";
        ASSERT_EQ(mkdir(runtime.c_str(), 0700), 0);
        setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
        ASSERT_TRUE(VlCore::InitTerm::init());
        ASSERT_TRUE(VlObjects::TressilTalk::InitTerm::init(SoString("host-1.0"), true));
        mainEndpoint = new VlObjects::TressilTalk("host-1.0", new IgnoringHandler(), true, nullptr);
        engine = VlScript::Engine::createEngine(0x10000);
        ASSERT_NE(engine, nullptr);
        engine->setName(String("main"));
        sFake = &fake;
        // The provider captures nothing, so it can reach this test's fake only through the static
        // pointer.
        VlObjects::IDEEngineData::setDebugAPIProvider([](VlScript::Engine*) -> VlScript::DebugAPI* { return sFake; });
        // Checks while a script runs reach the test through the backend's chain.
        VlCore::Context::get()->setCheck(
            [](void* data, void*) {
                // The check gets the fixture as its data pointer. Without a whileRunning function
                // it returns 1.
                auto* self = static_cast<BackendTest*>(data);
                return self->whileRunning ? self->whileRunning() : 1;
            },
            this);
        backend = new VlObjects::IDEBackend(nullptr);
        engine->setDebugger(backend);
        engine->setDebugLevel(1);
    }
    // Undoes the setup roughly backwards. The backend goes while its engine still exists, and the
    // check is removed because it holds a pointer to this fixture, which is about to be destroyed.
    void TearDown() override
    {
        delete backend;
        VlCore::Context::get()->setCheck(nullptr, nullptr);
        VlObjects::IDEEngineData::setDebugAPIProvider(nullptr);
        sFake = nullptr;
        VlScript::InitTerm::exit();
        VlObjects::TressilTalk::InitTerm::exit();
        VlCore::InitTerm::exit();
    }

    // A request of the debugger in header form: code and reply text.
    std::pair<long, std::string> request(
        std::vector<std::pair<const char*, std::string>> headers, const std::string& body = std::string())
    {
        Message message;
        message.mType.assign("Debug");
        message.mSender.assign("vorlangkit#dbg");
        for (const auto& h : headers)
            message.setHeader(h.first, h.second.c_str());
        // The length is given, so a body may hold NUL characters.
        message.mBody.assign(body.c_str(), long(body.size()));
        SoString result;
        // Calls the backend directly on this thread, so the reply is complete when this returns
        // and no messages need pumping.
        const long code = backend->processMessage(message, result);
        return {code, str(result)};
    }
    // The same in XML form.
    std::pair<long, std::string> xmlRequest(const std::string& body) { return request({}, body); }

    static FakeDebugAPI* sFake;
    std::string folder;
    FakeDebugAPI fake;
    VlObjects::TressilTalk* mainEndpoint = nullptr;
    VlScript::Engine* engine = nullptr;
    VlObjects::IDEBackend* backend = nullptr;
    // Set by a test that wants to act while a script runs; its result is passed on as the result
    // of the context check.
    std::function<int()> whileRunning;
};

inline FakeDebugAPI* BackendTest::sFake = nullptr;

}  // namespace debugger_test
