#pragma once
#include "TressilTalkMsgHandler.h"

namespace VlObjects {

class IDEBackend;

// Handler of the backend's endpoint: requests go to the backend, an error reply to one of its
// notifications marks the debugger as gone.
class IDETRHandler : public TressilTalk::MsgHandler {
public:
    explicit IDETRHandler(IDEBackend* backend) : mBackend(backend) {}
    long handleMessage(int kind, TressilTalk::Message& message, SoString* resultText) override;

private:
    IDEBackend* mBackend;
};

}  // namespace VlObjects
