#pragma once

namespace VlObjects {
class IDEBackend;
}

namespace VlScript {
class Engine;
}

namespace VN {

// The script debugger's attachment to the main engine, kept apart so that the backend's class is
// known in this one place.

// Creates the backend with no name (it then takes the messaging layer's own application name),
// installs it as the engine's debugger and sets the engine's debug level to 1. Null without an
// engine.
VlObjects::IDEBackend* AttachDebuggerBackend(VlScript::Engine* engine);

// Deletes a backend that AttachDebuggerBackend made; the engine must no longer hold it.
void DeleteDebuggerBackend(VlObjects::IDEBackend* backend);

}  // namespace VN
