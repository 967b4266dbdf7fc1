#pragma once
#include "TressilTalkLiveObject.h"
#include "TressilTalkMsgHandler.h"

namespace VlObjects {

class TressilTalkLiveObjectFactory;

// The engine-wide handler of the main endpoint: script messages go to the class-level
// function TressilTalk.onReceive, replies to callbacks such as onResult.
class TressilTalkLiveObject::VorlangHandler : public TressilTalk::MsgHandler {
public:
    explicit VorlangHandler(VlScript::Engine* engine);

    void initialize(TressilTalk* endpoint) override;
    long handleMessage(int kind, TressilTalk::Message& message, SoString* resultText) override;
    // Runs TressilTalk.onReceive with the arguments; 0 and its value's text, or the engine's
    // error code and message.
    int onReceive(VlCore::Array const& arguments, SoString* resultText);

    VlScript::Engine* getEngine() const { return mEngine; }

    // Told of each request the handler ran for a peer, with its outcome: 0 and the value's text,
    // or the error code and message. The host program shows them; null tells nobody.
    using RequestObserver = void (*)(TressilTalk::Message const& request, long code, SoString const& text);
    static void setRequestObserver(RequestObserver observer);

private:
    VlScript::Engine* mEngine;
};

}  // namespace VlObjects
