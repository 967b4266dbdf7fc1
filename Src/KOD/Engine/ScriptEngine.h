#pragma once

#include <boost/intrusive_ptr.hpp>

#include "ScriptObject.h"
#include "VlCore/Broadcaster.h"
#include "kelcore/UTF16String.h"
#include "kelcore/utility/RefCountedObject.h"

namespace VlCore {
class LiveComponent;
class LiveObject;
}  // namespace VlCore

namespace VlScript {
class Engine;
class FileDisp;
}  // namespace VlScript

namespace VlObjects {
class IDEBackend;
}

namespace KVR::Engine {

class Global;

// The text that lets a peer's script message run in the engine: evaluated once when the engine
// is set up.
extern kelcore::UTF16String const kReceiveHookScript;

// The object model's hold on a script engine: the engine of a name (found, or created when there
// is none) and the global component that makes registered objects script globals.
class ScriptEngine : public kelcore::utility::RefCountedObject {
public:
    explicit ScriptEngine(kelcore::UTF16String const& name);
    ~ScriptEngine() override;
    ScriptEngine(ScriptEngine const&) = delete;
    ScriptEngine& operator=(ScriptEngine const&) = delete;

    void InitializeVorlang(kelcore::UTF16String const& name);
    // The result's text form, or the error's full text (the engine's error is then cleared).
    kelcore::UTF16String ProcessVorlang(kelcore::UTF16String const& script);
    // The file's text through ProcessVorlang; an empty path or a file that is not there (or cannot
    // be read) runs nothing and gives an empty text.
    kelcore::UTF16String ProcessVorlangFile(kelcore::UTF16String const& path);

    void RegisterScriptObject(kelcore::UTF16String const& name, boost::intrusive_ptr<ScriptObject> object);
    void UnregisterScriptObject(kelcore::UTF16String const& name);
    boost::intrusive_ptr<ScriptObject> GetScriptObject(kelcore::UTF16String const& dottedName) const;

    // Null once the engine has been released.
    VlScript::Engine* GetImplEngine() const { return mImplEngine; }
    // Adds the component to the live object, or to the engine's global object when there is none.
    void RegisterComponent(VlCore::LiveComponent* component, VlCore::LiveObject* object);
    // Asks the engine to stop the running script.
    void StopEngine();
    // Takes the global component out of the engine and drops it, and every global it holds.
    void DestroyVorlang();

private:
    // Forgets the engine when the engine library releases it, so nothing touches it afterwards.
    class EngineWatch : public VlCore::Listener {
    public:
        explicit EngineWatch(ScriptEngine& owner) : mOwner(owner) {}
        void notify(std::uint32_t notice, void* data) override;

    private:
        ScriptEngine& mOwner;
    };

    VlScript::Engine* mImplEngine;
    Global* mGlobal;
    // The file dispatcher of an engine this wrapper created; null for an engine it found.
    VlScript::FileDisp* mFileDispatcher;
    // The debugger backend of an engine this wrapper created; null for an engine it found.
    VlObjects::IDEBackend* mDebugger;
    EngineWatch mEngineWatch;
};

}  // namespace KVR::Engine
