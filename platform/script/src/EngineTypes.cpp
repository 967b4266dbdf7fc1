/*
 * Defines destructors and the global object accessor; a DebugSession shuts down before its members
 * are destroyed.
 */
#include "js/EngineImpl.h"
#include "js/DebugSession.h"

namespace VlScript {

GlobalLiveObject::~GlobalLiveObject() = default;

DebugSession::~DebugSession()
{
    shutdown();
}

Engine::Impl::Impl() = default;
Engine::Impl::~Impl() = default;

VlCore::LiveObject* Engine::Impl::getGlobal()
{
    return globalLive;
}

}  // namespace VlScript
