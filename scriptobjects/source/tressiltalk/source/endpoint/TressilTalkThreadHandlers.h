#pragma once
#include "SoString.h"
#include "TressilTalk.h"
#include "TressilTalkMsgHandler.h"

namespace VlObjects {

class TressilTalkContext;

// The background thread's ping handlers. They hold the context they serve; the base hands
// a ping on to the context's main endpoint as a message of its own type.
class ThreadMsgHandler : public TressilTalk::MsgHandler {
public:
    ThreadMsgHandler(TressilTalkContext* context, const SoString& type);
    long handleMessage(int kind, TressilTalk::Message& message, SoString* answer) override;
    SoString getMsgType() const override { return mType; }

protected:
    TressilTalkContext* mContext;
    SoString mType;
};

// Interprets every received ping: key requests, forwarding switches, answers to own pings.
class ThreadMainMsgHandler : public ThreadMsgHandler {
public:
    explicit ThreadMainMsgHandler(TressilTalkContext* context);
    long handleMessage(int kind, TressilTalk::Message& message, SoString* answer) override;
};

// A launched application confirms its start: its launch entry goes.
class ThreadLaunchedMsgHandler : public ThreadMsgHandler {
public:
    explicit ThreadLaunchedMsgHandler(TressilTalkContext* context);
    long handleMessage(int kind, TressilTalk::Message& message, SoString* answer) override;
};

class ThreadDiagnosticsMsgHandler : public ThreadMsgHandler {
public:
    explicit ThreadDiagnosticsMsgHandler(TressilTalkContext* context);
    long handleMessage(int kind, TressilTalk::Message& message, SoString* answer) override;
};

// Selected diagnostics sections, named in the ping's body.
class ThreadInfoMsgHandler : public ThreadMsgHandler {
public:
    explicit ThreadInfoMsgHandler(TressilTalkContext* context);
    long handleMessage(int kind, TressilTalk::Message& message, SoString* answer) override;
};

// Sends forwarded messages on to a debugger's application as "Debug" messages.
class ThreadForwardMsgHandler : public ThreadMsgHandler {
public:
    ThreadForwardMsgHandler(TressilTalkContext* context, const SoString& target, const SoString& key);
    long handleMessage(int kind, TressilTalk::Message& message, SoString* answer) override;

private:
    SoString mTarget;
};

}  // namespace VlObjects
