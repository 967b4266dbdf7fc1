/*
 * Lets a test drive a script engine's break handling without a user. A break enters through start,
 * which stores the answer to "get-break" and then either hands control to the next queued action
 * or lets the script continue. The other overrides return fixed, neutral answers. The two free
 * helpers turn stored states and evaluated expressions into plain strings, so that tests can
 * compare them directly.
 */
#pragma once
// An engine debugger for tests: at each break it runs the next action of its list (or
// continues), and records the ends of scripts.
#include "VlCore.h"
#include "VlCore/XML.h"
#include "VlScript.h"
#include "VlScript/DebugAPI.h"
#include "VlScript/Debugger.h"

#include <functional>
#include <string>
#include <vector>

class ScriptedDebugger : public VlScript::Debugger {
public:
    using Action = std::function<void(VlScript::Engine*, VlScript::DebugAPI*)>;

    void start(VlScript::Engine* engine) override
    {
        auto* api = static_cast<VlScript::DebugAPI*>(engine->getInterface(VlScript::kDebugAPI));
        ++breaks;
        VlCore::Error error;
        auto state = api->executeXML(VlCore::XML(VlCore::String("get-break")), error);
        // A failed query still adds an entry, made from "none", which keeps states in step with
        // breaks: states[0] belongs to the first break.
        states.push_back(state ? *state : VlCore::XML(VlCore::String("none")));
        // next is raised before the action's body runs, so a break caused from inside an action
        // gets the following entry. With two actions, the third break takes the kContinue branch.
        // After an action start sends no command itself, so how the script goes on is left to that
        // action.
        if (next < actions.size())
            actions[next++](engine, api);
        else
            api->command(VlScript::DebugAPI::kContinue, false);
    }
    void stop(VlScript::Engine*) override { ++ends; }
    void poll(VlScript::Engine*) override {}
    void write(VlScript::Engine*, VlCore::String const&) override {}
    void hide(VlScript::Engine*) override {}
    void processMessages() override {}
    void getScripts(VlCore::String const&, VlCore::String&) override {}
    int getScript(VlCore::String const&, VlCore::String const&, VlCore::String&) override { return 32; }
    int putScript(VlCore::String const&, VlCore::String const&, VlCore::String const&) override { return 0; }
    void getEngines(VlCore::String&) override {}
    VlScript::Engine* getEngine(VlCore::String const&) override { return nullptr; }
    void releaseEngine(VlScript::Engine*) override {}
    void* setupContext(VlScript::Engine*) override { return nullptr; }
    void releaseContext(VlScript::Engine*, void*) override {}
    bool debugIdle(VlScript::Engine*) override { return true; }
    int runFile(VlCore::FileSpec const&, VlCore::String const&) override { return 0; }
    int userMessage(VlCore::String const&, VlCore::String& text) override
    {
        text.clear();
        return 0;
    }
    VlCore::String eval(VlScript::Engine*, void const*, VlCore::Error&) override { return VlCore::String(); }
    void close() override {}

    std::vector<Action> actions;
    std::size_t next = 0;
    int breaks = 0;
    int ends = 0;
    std::vector<VlCore::XML> states;  // the break state at each break
};

// Attribute of the break state's frame (or of a path below the state).
inline std::string attributeOf(VlCore::XML const& state, char const* path, char const* name)
{
    // A missing node gives "-", which a test can tell from a node whose attribute text is empty.
    VlCore::XML const* node = state.find(VlCore::String(path));
    return node ? node->getAttribute(VlCore::String(name)).encode() : std::string("-");
}

// Evaluates in the selected frame: the value's text, or "ERROR <code>".
inline std::string evalIn(VlScript::DebugAPI* api, char const* text)
{
    VlCore::Variant value;
    VlCore::Error error;
    // A non-zero return counts as failure and value is then ignored; an error code of 13 gives
    // "ERROR 13".
    if (api->evaluate(VlCore::String(text), value, error) != 0)
        return "ERROR " + std::to_string(error.getCode());
    return value.toString().encode();
}
