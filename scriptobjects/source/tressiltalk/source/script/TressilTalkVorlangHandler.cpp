/*
 * Passes messages that reach the engine-wide handler on to script functions. handleMessage wraps
 * the message in a script object and sends named kinds to callMsgHandler and the others to
 * onReceive, which calls the class-level function and turns its value or error into text.
 * Afterwards the wrapper is cut off from the message if a script still holds it.
 */
#include "TressilTalkVorlangHandler.h"

#include "TressilTalkConstants.h"
#include "TressilTalkLiveObjectFactory.h"
#include "TressilTalkMessage.h"
#include "TressilTalkMessageHandlers.h"
#include "TressilTalkScriptErrors.h"
#include "TressilTalkScriptText.h"
#include "VlCore/Services.h"
#include "VlScript/Engine.h"
#include "VlScript/ScriptContainer.h"

#include <atomic>

namespace VlObjects {

using namespace VlCore;

namespace {

// Indexed by the handler kind; other messages and requests have no name of their own.
char const* const kKindNames[] = {nullptr, nullptr, TressilTalkData::kTypeReceived, TressilTalkData::kTypeResult,
    TressilTalkData::kTypeError, TressilTalkData::kTypeTimeout, TressilTalkData::kTypeLog};

// Atomic, so it can be set while another thread handles a message. The handler loads it once per
// message, so the null test and the call see the same pointer.
std::atomic<TressilTalkLiveObject::VorlangHandler::RequestObserver> gRequestObserver {nullptr};

}  // namespace

void TressilTalkLiveObject::VorlangHandler::setRequestObserver(RequestObserver observer)
{
    gRequestObserver.store(observer);
}

TressilTalkLiveObject::VorlangHandler::VorlangHandler(VlScript::Engine* engine) : mEngine(engine) {}

void TressilTalkLiveObject::VorlangHandler::initialize(TressilTalk*) {}

long TressilTalkLiveObject::VorlangHandler::handleMessage(int kind, TressilTalk::Message& message, SoString* resultText)
{
    Lock lock;
    TressilTalkLiveObjectFactory* classObject = TressilTalkLiveObjectFactory::get();
    auto* wrapper = new TressilTalkLiveObject(&message);
    Array arguments;
    {
        // The inner scope ends this variant's reference to the wrapper early; otherwise it would
        // still count in the reference check below.
        Variant argument;
        argument.setLiveObject(wrapper);
        arguments.push(argument);
    }
    long code;
    if (kind >= kReceived && kind <= kLog) {
        // The range test keeps the null entries at the start of kKindNames from being used as
        // text.
        code = callMsgHandler(kind, message, resultText, classObject, SoString(kKindNames[kind]));
    } else if (RequestObserver const observer = gRequestObserver.load(); observer && kind == kRequest) {
        // A local text is used because the observer needs the outcome even when the caller passed
        // no place for it.
        SoString text;
        code = onReceive(arguments, &text);
        observer(message, code, text);
        if (resultText != nullptr)
            *resultText = text;
    } else {
        code = onReceive(arguments, resultText);
    }
    // Dropping the array's reference leaves just the one from creation, so a count above 1 means
    // that a script kept the object.
    arguments = Array();
    // A script that kept the message must never reach the dispatched record afterwards.
    if (wrapper->getRefCount() > 1)
        wrapper->detachFromMessage();
    wrapper->release();
    return code;
}

int TressilTalkLiveObject::VorlangHandler::onReceive(Array const& arguments, SoString* resultText)
{
    // Returns before the result text is written, so an observer gets this code with an empty text.
    if (mEngine == nullptr)
        return TressilTalkScriptErrors::kNoEngine;
    TressilTalkLiveObjectFactory* classObject = TressilTalkLiveObjectFactory::get();
    Error error;
    Variant value;
    int code = 0;
    if (classObject == nullptr) {
        // A missing class object and a missing function share this code; the error message tells
        // them apart.
        code = TressilTalkScriptErrors::kNoScriptHandler;
        error.push(code, String("TressilTalk is not defined"));
    } else if (!classObject->canInvoke(String("onReceive"))) {
        code = TressilTalkScriptErrors::kNoScriptHandler;
        error.push(code, String("TressilTalk.onReceive is not a function"));
    } else {
        // The call reports its failure here; the engine's own last error stays as it was.
        code = classObject->invoke(String("onReceive"), arguments, value, &error);
    }
    // The caller gets text either way: the returned value's on success, the error's message on
    // failure. The code tells which it is.
    String const text = code == 0 ? value.toString() : VlScript::ScriptContainer::errorMessage(error);
    if (resultText != nullptr)
        *resultText = ScriptText::toMessaging(text);  // the class's encoder is UTF-8 too
    return code;
}

}  // namespace VlObjects
