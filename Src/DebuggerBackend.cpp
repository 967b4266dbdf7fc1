#include "DebuggerBackend.h"

namespace VN {

// WIRE-IN (debugger backend): include "IDEBackend.h" and replace both bodies:
//   AttachDebuggerBackend:
//     VlObjects::IDEBackend* const backend = new VlObjects::IDEBackend(nullptr);
//     engine->setDebugger(backend);
//     engine->setDebugLevel(1);
//     return backend;
//   DeleteDebuggerBackend:
//     delete backend;
// Until then no backend exists, so there is never one to delete.

VlObjects::IDEBackend* AttachDebuggerBackend(VlScript::Engine* engine) {
  (void)engine;
  return nullptr;
}

void DeleteDebuggerBackend(VlObjects::IDEBackend* backend) { (void)backend; }

}  // namespace VN
