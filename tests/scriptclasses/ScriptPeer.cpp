// A peer application that runs this library: scriptpeer NAME [SCRIPT]
// Registers the script classes under NAME, opens its main endpoint with the engine's
// receive hook, runs SCRIPT once (if given), prints "READY" and the endpoint's name, and then
// pumps messages until its standard input closes.
#include <poll.h>
#include <unistd.h>

#include <cstdio>

#include "TressilTalk.h"
#include "TressilTalkEndpointTimes.h"
#include "TressilTalkLiveObject.h"
#include "TressilTalkVorlangHandler.h"
#include "VlCore.h"
#include "VlScript.h"

using namespace VlCore;

int main(int argc, char** argv)
{
    if (argc < 2)
        return 2;
    TressilTalkData::EndpointTimes::setCycleMilliseconds(10);
    VlCore::InitTerm::init();
    VlScript::InitTerm::init();
    VlObjects::TressilTalkLiveObject::InitTerm::init(String(argv[1]), true);
    VlScript::Engine* engine = VlScript::Engine::createEngine(0x10000);
    engine->setName(String("main"));
    auto* endpoint = new VlObjects::TressilTalk(
        argv[1], new VlObjects::TressilTalkLiveObject::VorlangHandler(engine), true, nullptr);
    engine->evaluate(String("TressilTalk.onReceive = function(iac) {return eval(iac.body);}\n"));
    if (argc > 2 && engine->evaluate(String(argv[2])) != 0)
        std::printf("SCRIPT ERROR %s\n", engine->getLastError().getText().encode().c_str());
    std::printf("READY %s\n", endpoint->getAppName().text());
    std::fflush(stdout);

    for (;;) {
        VlObjects::TressilTalk::pump(VlObjects::TressilTalk::kBoth, nullptr);
        pollfd input {STDIN_FILENO, POLLIN, 0};
        if (::poll(&input, 1, 5) > 0) {
            char buffer[64];
            if (::read(STDIN_FILENO, buffer, sizeof buffer) <= 0)
                break;
        }
    }
    delete endpoint;
    engine->release();
    VlObjects::TressilTalkLiveObject::InitTerm::exit();
    VlScript::InitTerm::exit();
    VlCore::InitTerm::exit();
    return 0;
}
