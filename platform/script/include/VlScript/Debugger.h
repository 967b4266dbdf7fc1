#pragma once
#include <cstdint>
#include "VlCore/Error.h"
#include "VlCore/FileSpec.h"
#include "VlCore/String.h"

namespace VlScript {

class Engine;

// The debugger an engine reports to; the debugger backend implements it. The engine calls
// start when a script stops (debugger statement, breakpoint, step, uncaught error) and stays
// paused until start returns; stop when a top-level script of a debugged engine ends.
class Debugger {
public:
    virtual ~Debugger();
    virtual void start(Engine* engine) = 0;
    virtual void stop(Engine* engine) = 0;
    virtual void poll(Engine* engine) = 0;
    virtual void write(Engine* engine, VlCore::String const& text) = 0;
    virtual void hide(Engine* engine) = 0;
    virtual void processMessages() = 0;
    virtual void getScripts(VlCore::String const& engineName, VlCore::String& text) = 0;
    virtual int getScript(VlCore::String const& engineName, VlCore::String const& scriptID, VlCore::String& text) = 0;
    virtual int putScript(
        VlCore::String const& engineName, VlCore::String const& scriptID, VlCore::String const& source)
        = 0;
    virtual void getEngines(VlCore::String& text) = 0;
    virtual Engine* getEngine(VlCore::String const& name) = 0;
    virtual void releaseEngine(Engine* engine) = 0;
    virtual void* setupContext(Engine* engine) = 0;
    virtual void releaseContext(Engine* engine, void* context) = 0;
    virtual bool debugIdle(Engine* engine) = 0;
    virtual int runFile(VlCore::FileSpec const& file, VlCore::String const& text) = 0;
    virtual int userMessage(VlCore::String const& message, VlCore::String& text) = 0;
    // Evaluates a debugger request in the engine; request is the debugger layer's own record.
    virtual VlCore::String eval(Engine* engine, void const* request, VlCore::Error& error) = 0;
    virtual void close() = 0;
};

}  // namespace VlScript
