// Key functions of the engine's abstract interfaces, compiled with RTTI so that classes of other
// layers can implement them.
#include "VlScript/DebugAPI.h"
#include "VlScript/Debugger.h"
#include "VlScript/Engine.h"
#include "VlScript/ParserAPI.h"

namespace VlScript {

Debugger::~Debugger() = default;
DebugAPI::~DebugAPI() = default;
ParserAPI::~ParserAPI() = default;

std::unique_ptr<VlCore::XML> DebugAPI::executeStaticXML(VlCore::XML const& request, VlCore::Error& error)
{
    if (request.getName() != VlCore::String("get-engines")) {
        error.push(32);
        return nullptr;
    }
    auto reply = std::make_unique<VlCore::XML>(VlCore::String("engines"));
    for (Engine* engine : Engine::getAll()) {
        VlCore::XML& item = reply->addChild(VlCore::String("engine"));
        item.setAttribute(VlCore::String("name"), engine->getName());
        item.setAttribute(VlCore::String("state"), VlCore::String(engine->isRunning() ? "running" : "active"));
    }
    return reply;
}

} // namespace VlScript
