/*
 * Delivers messages to script functions named "on" plus the message kind. Sending code registers a
 * handler under a message's serial number, and callMsgHandler later finds it by kind and serial or
 * falls back to the class object. The handler wraps the message in a script object for the call
 * and cuts that link afterwards if the script kept the wrapper.
 */
#include "TressilTalkGenericMsgHandler.h"

#include "TressilTalkConstants.h"
#include "TressilTalkLiveObjectFactory.h"
#include "TressilTalkMessage.h"
#include "TressilTalkMessageHandlers.h"
#include "TressilTalkScriptErrors.h"
#include "TressilTalkScriptText.h"

namespace VlObjects {

using namespace VlCore;

TressilTalkLiveObject::GenericMsgHandler::GenericMsgHandler(
    TressilTalkLiveObject* owner, const SoString& msgType, unsigned long serial)
    : mOwner(owner), mSerialNumber(serial), mMsgType(msgType)
{
    // This reference keeps the script object alive until the handler's destructor releases it.
    mOwner->addRef();
}

TressilTalkLiveObject::GenericMsgHandler::~GenericMsgHandler()
{
    if (TressilTalkLiveObjectFactory* factory = TressilTalkLiveObjectFactory::get())
        factory->removeDependency(this, false);
    mOwner->release();
}

long TressilTalkLiveObject::GenericMsgHandler::handleMessage(int, TressilTalk::Message& message, SoString*)
{
    // The wrapper's only reference is the argument array's.
    auto* wrapper = new TressilTalkLiveObject(&message);
    Array arguments;
    {
        // The inner scope ends the variant's own hold on the wrapper before the creator's
        // reference is released.
        Variant argument;
        argument.setLiveObject(wrapper);
        arguments.push(argument);
    }
    wrapper->release();
    SoString name("on");
    name.append(mMsgType.text(), mMsgType.length());
    name.append(mUserType.text(), mUserType.length());
    Variant result;
    // This extra reference keeps the wrapper alive once the array is emptied. After that a count
    // of 1 is this reference alone, and anything higher means the script still holds the wrapper.
    wrapper->addRef();
    long const code = mOwner->invoke(ScriptText::toScript(name), arguments, result, nullptr);
    arguments = Array();
    // A script that kept the message must never reach the dispatched record afterwards.
    if (wrapper->getRefCount() > 1)
        wrapper->detachFromMessage();
    wrapper->release();
    return code;
}

void addHandler(VlScript::Engine* engine, TressilTalkLiveObject* object, TressilTalk::Message& message,
    const SoString& kind, TressilTalk* endpoint)
{
    if (engine == nullptr || object == nullptr || endpoint == nullptr || kind.length() == 0)
        return;
    bool const userTyped = message.isUserType();
    SoString name("on");
    name.append(kind.text(), kind.length());
    if (userTyped)
        name.append(message.mType.text(), message.mType.length());
    // Without a matching function nothing is registered and no response is requested.
    if (!object->canInvoke(ScriptText::toScript(name)))
        return;

    // Kinds are listed with spaces between them: "A" followed by "B" gives "A B".
    if (message.mResponseRequest.length() != 0)
        message.mResponseRequest.append(" ");
    message.mResponseRequest.append(kind.text(), kind.length());

    auto* handler = new TressilTalkLiveObject::GenericMsgHandler(object, kind, message.mSerialNumber);
    if (userTyped)
        handler->setUserType(message.mType);
    TressilTalk::MsgHandler* replaced = endpoint->changeHandler(handler);
    if (TressilTalkLiveObjectFactory* factory = TressilTalkLiveObjectFactory::get())
        factory->addDependency(engine, endpoint, object, handler);
    // A replaced handler is deleted here, since the endpoint has handed it back.
    delete replaced;
}

long callMsgHandler(int kind, TressilTalk::Message& message, SoString* result,
    TressilTalkLiveObjectFactory* classObject, const SoString& kindName)
{
    TressilTalk* main = TressilTalk::get(TressilTalk::getSharedContext());
    if (main != nullptr)
        if (TressilTalk::MsgHandler* handler = main->findHandler(kindName, message.mSerialNumber))
            return handler->handleMessage(kind, message, result);
    if (classObject == nullptr)
        return TressilTalkScriptErrors::kNoScriptHandler;  // nobody asked for this reply
    // A temporary handler is enough, as the call finishes before it is destroyed.
    TressilTalkLiveObject::GenericMsgHandler fallback(
        classObject, kindName, TressilTalkData::TR_INVALID_MESSAGE_NUMBER);
    return fallback.handleMessage(kind, message, result);
}

}  // namespace VlObjects
