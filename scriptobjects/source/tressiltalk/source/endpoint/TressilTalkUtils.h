#pragma once
#include "SoString.h"
#include "SoVector.h"
#include "TressilTalk.h"
#include "TressilTalkLog.h"

// The platform-neutral helpers of the messaging system.
namespace TressilTalkUtils {

// Hands a diagnostics record of message, under root and with an optional note, to the
// observer registered for key ("FWDMESSAGES", "FWDERRORS", "FWDLOGS"); true when the
// observer took it (answered 0).
bool forwardMessage(const VlObjects::TressilTalk::Message& message, const VlObjects::SoString& key,
    const VlObjects::SoString& root, const VlObjects::SoString& note);

// Someone may take records for key: forwardMessage would not drop them unread.
bool isObserved(const VlObjects::SoString& key);

// Logs that a handler of message threw, and hands the message with what it threw to the
// observer for errors ("FWDERRORS"), under root.
void reportHandlerFailure(
    const VlObjects::TressilTalk::Message& message, const VlObjects::SoString& root, const char* what);

// name itself when the launch folder holds no file of that name, otherwise name "_" n
// for the smallest n from 1 with no such file. Names that could leave the folder (with
// "/" or "..") and the empty name give the empty text.
VlObjects::SoString getNextAppInstance(const VlObjects::SoString& name);

// Splits text at runs of blanks, "=", ";", quotes and ":", appends each piece to out as
// a new string (the caller owns them) and answers the number of entries out then holds.
int parseOptions(const VlObjects::SoString& text, VlObjects::SoVector<VlObjects::SoString>& out);

// Pings the background-thread endpoint of target (of every registered application for
// "allRunningApps") and answers what came back: the answer of the last target, or
// "INVALIDSPEC", "UNDEFINED", "MSGTOSTRINGERROR", "ISNOTRUNNING", "ISNOTINSTALLED",
// "NOERROR" (sent, no wait asked for), "Timeout"; empty without a ping stream. answered,
// when given, counts the targets that were reached.
VlObjects::SoString ping(const VlObjects::SoString& target, bool request, const VlObjects::SoString& key,
    unsigned long serial, long timeoutSeconds, const VlObjects::SoString* body, int* answered);

}  // namespace TressilTalkUtils
