#include "DebuggerBackend.h"

#include "IDEBackend.h"
#include "VlScript/Engine.h"

namespace VN {

VlObjects::IDEBackend* AttachDebuggerBackend(VlScript::Engine* engine)
{
    if (!engine)
        return nullptr;
    // No name: the backend's endpoint takes the messaging layer's own application name.
    VlObjects::IDEBackend* const backend = new VlObjects::IDEBackend(nullptr);
    engine->setDebugger(backend);
    engine->setDebugLevel(1);
    return backend;
}

void DeleteDebuggerBackend(VlObjects::IDEBackend* backend)
{
    delete backend;
}

}  // namespace VN
