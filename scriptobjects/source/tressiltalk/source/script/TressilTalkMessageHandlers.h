#pragma once
#include "SoString.h"
#include "TressilTalk.h"

namespace VlScript {
class Engine;
}

namespace VlObjects {

class TressilTalkLiveObject;
class TressilTalkLiveObjectFactory;

// Installs a handler for the replies of one kind to a message when the object's script
// defined the callback ("on" + kind, + the type of a user-typed request); the kind is then
// added to the message's response request.
void addHandler(VlScript::Engine* engine, TressilTalkLiveObject* object, TressilTalk::Message& message,
    const SoString& kind, TressilTalk* endpoint);

// A reply that reached the engine-wide handler: the handler bound to its serial, or else
// the class-level callback of the class object.
long callMsgHandler(int kind, TressilTalk::Message& message, SoString* result,
    TressilTalkLiveObjectFactory* classObject, const SoString& kindName);

}  // namespace VlObjects
