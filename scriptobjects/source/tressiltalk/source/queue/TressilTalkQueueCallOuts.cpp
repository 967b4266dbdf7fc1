/*
 * Copied queue events and dropped messages wait in one list, and tell() passes them on in that
 * order, events to the services and drops to their senders.
 */
#include "TressilTalkQueueCallOuts.h"

#include "TressilTalkConstants.h"
#include "TressilTalkMessageQueue.h"
#include "TressilTalkQueueServices.h"
#include "TressilTalkText.h"

namespace TressilTalkData {

using VlObjects::SoString;

void QueueCallOuts::forward(const Message& message, const char* note)
{
    if (mRoot.length() == 0 || sameText(message.mType, kTypeDebug))
        return;
    // A copy lists the headers in reverse order: the copy of a copy lists them as sent.
    const Message reversed(message);
    mCallOuts.push_back({std::unique_ptr<Message>(new Message(reversed)), note});
}

void QueueCallOuts::drop(Message* message)
{
    mCallOuts.push_back({std::unique_ptr<Message>(message), nullptr});
    ++mDrops;
}

void QueueCallOuts::tell()
{
    // Swapping the list out first means a call that comes back into this object appends to a fresh
    // list, not to the one being walked.
    std::vector<CallOut> callOuts;
    callOuts.swap(mCallOuts);
    mDrops = 0;
    const SoString timeout(kTypeTimeout);
    for (CallOut& callOut : callOuts) {
        if (callOut.note == nullptr) {
            MessageQueue::notifySender(*callOut.message, timeout, mRoot);
        } else if (QueueServices* services = QueueServices::get()) {
            services->forwardEvent(*callOut.message, mRoot, SoString(callOut.note));
        }
        // A told message is deleted before the next one is told.
        callOut.message.reset();
    }
}

}  // namespace TressilTalkData
