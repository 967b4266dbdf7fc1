#include "js/EngineImpl.h"
#include "js/DebugSession.h"

namespace VlScript {

GlobalLiveObject::~GlobalLiveObject() = default;

Engine::Impl::Impl() = default;
Engine::Impl::~Impl() = default;

VlCore::LiveObject* Engine::Impl::getGlobal() { return globalLive; }

DebugSession* Engine::Impl::debugSession()
{
    if (!debug)
        debug = DebugSession::create(self);
    return debug.get();
}

} // namespace VlScript
