#include "js/EngineImpl.h"

namespace VlScript {

GlobalLiveObject::~GlobalLiveObject() = default;

VlCore::LiveObject* Engine::Impl::getGlobal() { return globalLive; }

} // namespace VlScript
