#pragma once
#include "SoString.h"
#include "TressilTalk.h"

namespace VlObjects {

// Receiver of dispatched messages. The kind tells what the message is to the handler:
// 0 any other type, 1 a request, 2 "Received", 3 "Result", 4 "Error", 5 "Timeout",
// 6 "Log", 7 "Idle".
class TressilTalk::MsgHandler : public SoHeap {
public:
    enum Kind { kOther = 0, kRequest = 1, kReceived = 2, kResult = 3, kError = 4, kTimeout = 5, kLog = 6, kIdle = 7 };

    ~MsgHandler() override;
    // Called once when the handler is installed on an endpoint.
    virtual void initialize(TressilTalk* endpoint);
    // Answers 0 for success; may leave a result text when resultText is not null.
    virtual long handleMessage(int kind, Message& message, SoString* resultText) = 0;
    // The message type served; "Vorlang" by default.
    virtual SoString getMsgType() const;
    // The serial number the handler is bound to; "none" (any serial) by default.
    virtual unsigned long getSerialNumber() const;
};

}  // namespace VlObjects
