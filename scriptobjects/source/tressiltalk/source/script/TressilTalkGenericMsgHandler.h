#pragma once
#include "TressilTalkLiveObject.h"
#include "TressilTalkMsgHandler.h"

namespace VlObjects {

// Calls the callback ("on" + kind + user type) of one object for the replies to one message.
class TressilTalkLiveObject::GenericMsgHandler : public TressilTalk::MsgHandler {
public:
    // Takes a reference to owner for its life time.
    GenericMsgHandler(TressilTalkLiveObject* owner, const SoString& msgType, unsigned long serial);
    ~GenericMsgHandler() override;

    long handleMessage(int kind, TressilTalk::Message& message, SoString* resultText) override;
    SoString getMsgType() const override { return mMsgType; }
    unsigned long getSerialNumber() const override { return mSerialNumber; }

    void setUserType(const SoString& type) { mUserType = type; }
    SoString getUserType() const { return mUserType; }
    TressilTalkLiveObject* getOwner() const { return mOwner; }

private:
    TressilTalkLiveObject* mOwner;
    unsigned long mSerialNumber;
    SoString mMsgType;
    SoString mUserType;
};

}  // namespace VlObjects
