// Key functions of the engine's abstract interfaces, compiled with RTTI so that classes of other
// layers can implement them.
#include "VlScript/DebugAPI.h"
#include "VlScript/Debugger.h"
#include "VlScript/Engine.h"
#include "VlScript/ParserAPI.h"
#include "VlCore/LiveObject.h"
#include "VlCore/LivePropertyManager.h"

namespace VlScript {

Debugger::~Debugger() = default;
DebugAPI::~DebugAPI() = default;
ParserAPI::~ParserAPI() = default;

namespace {

using VlCore::String;
using VlCore::XML;

// Returns a reference to the one stored hook, so setBringToFront can assign through the call.
DebugAPI::BringToFront& bringToFrontHook()
{
    static DebugAPI::BringToFront hook = nullptr;
    return hook;
}

char const* kindName(std::uint32_t flags)
{
    // The kind is a field inside the flags, so it is masked out and compared as a whole.
    switch (flags & VlCore::kLiveKindMask) {
    case VlCore::kLiveReadOnly:
        return "readonly";
    case VlCore::kLiveMethod:
        return "method";
    default:
        return "readwrite";
    }
}

// One registered class with the rows of its property table that scripts see.
void describeClass(VlCore::LiveObject* classObject, XML& into, bool withMembers)
{
    XML& item = into.addChild(String(withMembers ? "package" : "class"));
    item.setAttribute(String("name"), classObject->getClassName());
    // A map asks for names alone, so the table stays null and the element ends after its name; a
    // class without a property table ends the same way.
    VlCore::LivePropertyManager* table = withMembers ? classObject->getPropertyManager() : nullptr;
    if (!table)
        return;
    for (auto const* entry : table->entries()) {
        if (entry->deleted || (entry->flags & VlCore::kLiveHidden))
            continue;
        XML& member = item.addChild(String("property"));
        member.setAttribute(String("name"), String(entry->name));
        member.setAttribute(String("kind"), String(kindName(entry->flags)));
        member.setAttribute(String("type"), String(entry->type));
    }
}

}  // namespace

void DebugAPI::setBringToFront(BringToFront hook)
{
    bringToFrontHook() = hook;
}

// Chooses the answer by the name of the request's root element and hands ownership of the reply to
// the caller. An unknown name pushes code 32 into error and returns null; the other paths leave
// error untouched.
std::unique_ptr<VlCore::XML> DebugAPI::executeStaticXML(VlCore::XML const& request, VlCore::Error& error)
{
    String const name = request.getName();
    if (name == String("get-engines")) {
        auto reply = std::make_unique<XML>(String("engines"));
        for (Engine* engine : Engine::getAll()) {
            XML& item = reply->addChild(String("engine"));
            item.setAttribute(String("name"), engine->getName());
            item.setAttribute(String("state"), String(engine->isRunning() ? "running" : "active"));
        }
        return reply;
    }
    if (name == String("tofront")) {
        auto reply = std::make_unique<XML>(String("tofront"));
        String id = request.getAttribute(String("id"));
        reply->setAttribute(String("id"), id);
        // With no hook set the reply is still built, with the result "false".
        bool done = bringToFrontHook() && bringToFrontHook()(id);
        reply->setAttribute(String("result"), String(done ? "true" : "false"));
        return reply;
    }
    if (name == String("get-map") || name == String("get-package")) {
        // Both requests walk the same registered classes: get-map lists names, while get-package
        // adds properties and can be narrowed to one class.
        bool const members = name == String("get-package");
        String const wanted = request.getAttribute(String("name"));
        auto reply = std::make_unique<XML>(String(members ? "packages" : "map"));
        // An empty name takes every class. In get-package, a name that matches none gives an empty
        // "packages" element, not an error.
        for (VlCore::LiveObject* classObject : VlCore::LiveObject::getFactories())
            if (!members || wanted.empty() || classObject->getClassName() == wanted)
                describeClass(classObject, *reply, members);
        return reply;
    }
    error.push(32);
    return nullptr;
}

}  // namespace VlScript
