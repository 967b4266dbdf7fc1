#pragma once
#include "SoString.h"
#include "TressilTalk.h"
#include "VlCore/FileSpec.h"
#include "VlCore/XML.h"
#include "VlScript/Debugger.h"

#include <memory>

namespace VlObjects {

class IDEBackendData;
class IDEEngineData;

// Connects the script engines of this process to the external script debugger, through an
// endpoint of its own ("<application>#vdbg") and "Debug" messages. One per process: a second
// backend made while one exists stays inert (isActive() is false) and touches nothing.
class IDEBackend : public VlScript::Debugger {
public:
    // A null or empty name takes the application name of the messaging layer's main endpoint.
    explicit IDEBackend(const char* name);
    ~IDEBackend() override;
    IDEBackend(const IDEBackend&) = delete;
    IDEBackend& operator=(const IDEBackend&) = delete;

    void start(VlScript::Engine* engine) override;
    void stop(VlScript::Engine* engine) override;
    void poll(VlScript::Engine* engine) override;
    void write(VlScript::Engine* engine, const VlCore::String& text) override;
    void hide(VlScript::Engine* engine) override;
    void processMessages() override;
    void getScripts(const VlCore::String& engineName, VlCore::String& text) override;
    int getScript(const VlCore::String& engineName, const VlCore::String& scriptID, VlCore::String& text) override;
    int putScript(
        const VlCore::String& engineName, const VlCore::String& scriptID, const VlCore::String& source) override;
    void getEngines(VlCore::String& text) override;
    VlScript::Engine* getEngine(const VlCore::String& name) override;
    void releaseEngine(VlScript::Engine* engine) override;
    void* setupContext(VlScript::Engine* engine) override;
    void releaseContext(VlScript::Engine* engine, void* context) override;
    bool debugIdle(VlScript::Engine* engine) override;
    int runFile(const VlCore::FileSpec& file, const VlCore::String& text) override;
    int userMessage(const VlCore::String& message, VlCore::String& text) override;
    // request is a TressilTalk::Message.
    VlCore::String eval(VlScript::Engine* engine, const void* request, VlCore::Error& error) override;
    void close() override;

    // A request of the debugger: 0 with the reply text, or the error code with its text.
    long processMessage(TressilTalk::Message& message, SoString& result);
    VlCore::String eval(VlScript::Engine* engine, const TressilTalk::Message& request, VlCore::Error& error);
    // Makes sure the debugger runs and is told; false when it cannot be reached.
    bool launchIDE(const VlCore::String& engineName, const SoString& parameters);
    VlCore::FileSpec getScriptsFolder() const;
    void setScriptsFolder(const VlCore::FileSpec& folder);
    // The backend's endpoint, or null while busy.
    TressilTalk* getInternalTressilTalk() const;
    SoString getDebuggerSpecifier() const;
    void setDisconnected();
    bool isActive() const { return mData != nullptr; }

    // Sends a script file to another application's backend; target is "app[,engine]".
    static bool forwardFile(
        const SoString& target, const VlCore::FileSpec& file, const VlCore::String* text, TressilTalk* endpoint);
    // The one backend of the process, or null.
    static IDEBackend* get();

    // The engine is being deleted: its record and stored profile go.
    void engineDeleted(VlScript::Engine* engine);

protected:
    IDEBackendData* data() const { return mData; }
    bool sendToDebugger(TressilTalk::Message& message) { return send(message); }
    TressilTalk::Message* makeNotification(const char* command, const VlCore::String& engineName) const
    {
        return newNotification(command, engineName);
    }
    bool debuggerIsRunning() const { return debuggerRuns(); }

private:
    static int contextCheck(void* data, void* engine);
    IDEEngineData* findRecord(VlScript::Engine* engine) const;
    IDEEngineData* findRecord(const VlCore::String& name) const;
    IDEEngineData* addRecord(VlScript::Engine* engine, bool withBackend, bool temporary);
    void removeRecord(IDEEngineData* record);
    // The engines list as an "engines" element.
    static std::unique_ptr<VlCore::XML> enginesElement(const VlCore::String& engines);
    bool contact(const VlCore::String& engineName, const SoString& parameters, const VlCore::XML* breakState);
    bool debuggerRuns() const;
    TressilTalk::Message* newNotification(const char* command, const VlCore::String& engineName) const;
    [[nodiscard]] bool send(TressilTalk::Message& message);
    void sendFrameNotification(IDEEngineData* record);
    void buildBreakNotification(TressilTalk::Message& message, const VlCore::XML& state) const;
    // The phases of a break: its state, the notification to the debugger, the wait for commands.
    std::unique_ptr<VlCore::XML> breakState(VlScript::Engine* engine, IDEEngineData* record);
    void announceBreak(VlScript::Engine* engine, const VlCore::XML& state);
    void waitInBreak(VlScript::Engine* engine, IDEEngineData* record);
    void learnDebugger(const TressilTalk::Message& message);
    // processMessage before the reply text is made fit for the wire.
    long answerRequest(TressilTalk::Message& message, SoString& result);
    long answerCommand(int id, bool xmlForm, VlCore::XML* xml, TressilTalk::Message& message, IDEEngineData* record,
        const VlCore::String& engineName, SoString& result);
    long runCommand(int id, bool xmlForm, const VlCore::XML* xml, TressilTalk::Message& message, IDEEngineData* record);
    long executePlatform(
        const VlCore::XML& request, IDEEngineData* record, const VlCore::String& engineName, SoString& result);
    long runFileRequest(
        bool xmlForm, VlCore::XML* xml, TressilTalk::Message& message, IDEEngineData* record, SoString& result);
    long evalRequest(const TressilTalk::Message& request, IDEEngineData* record, SoString& result);
    long variables(TressilTalk::Message& message, IDEEngineData* record, SoString& result);
    long profilerData(const VlCore::String& engineName, IDEEngineData* record, SoString& result);
    long scriptsReply(bool xmlForm, const VlCore::String& engineName, SoString& result);
    int readScriptFile(const VlCore::String& path, VlCore::String& text, VlCore::Error& error) const;

    IDEBackendData* mData;
};

}  // namespace VlObjects
