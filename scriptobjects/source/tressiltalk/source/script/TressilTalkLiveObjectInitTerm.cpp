#include "ProxyObject.h"
#include "TressilTalkInitTerm.h"
#include "TressilTalkLiveObjectFactory.h"
#include "TressilTalkScriptText.h"
#include "VlScript/Engine.h"

namespace VlObjects {

using namespace VlCore;

namespace {

// True while the messaging layer runs because this registration set it up.
bool gExitTressilTalk = false;

void unregisterClass(char const* name)
{
    VlScript::Engine::invalidateClassAll(String(name));
    LiveObject::removeFactory(String(name));
}

}  // namespace

bool TressilTalkLiveObject::InitTerm::init(String const& name, bool synchronous)
{
    if (auto* existing
        = static_cast<TressilTalkLiveObjectFactory*>(LiveObject::getFactory(String("TressilTalk"), 0x10000))) {
        TressilTalk::setSharedContext(existing->getTressilTalkContext());
        return true;
    }
    if (TressilTalk::getSharedContext() == nullptr) {
        gExitTressilTalk = TressilTalk::InitTerm::init(ScriptText::toMessaging(name), synchronous);
    }
    auto* classObject = new TressilTalkLiveObjectFactory();
    LiveObject::addFactory(classObject, 0x10000);
    classObject->release();
    auto* proxyClass = new ProxyObject(true);
    LiveObject::addFactory(proxyClass, 0x10000);
    proxyClass->release();
    return true;
}

bool TressilTalkLiveObject::InitTerm::exit()
{
    if (!gExitTressilTalk)
        return true;
    unregisterClass("ProxyObject");
    unregisterClass("TressilTalk");
    // Cleared, so that an exit after a later registration that found a running layer
    // leaves that layer alone.
    gExitTressilTalk = false;
    return TressilTalk::InitTerm::exit();
}

}  // namespace VlObjects
