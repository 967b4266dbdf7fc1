/*
 * Answers the services that lower layers ask for by looking up the current context and passing the
 * call to its main endpoint, its thread or its counter. The lookup only peeks, so no call waits
 * for the set-up here, and a missing context leads to an empty, false or zero answer or to no
 * action. Nothing is stored between calls. Uses of the shared ping stream take its lock before
 * fetching the stream and keep it until they are done.
 */
#include "TressilTalkEndpointLayer.h"

#include "InterAppStream.h"
#include "ObjectLock.h"
#include "TressilTalkConnector.h"
#include "TressilTalkConstants.h"
#include "TressilTalkContext.h"
#include "TressilTalkErrors.h"
#include "TressilTalkMessage.h"
#include "TressilTalkMsgHandler.h"
#include "TressilTalkSetupThread.h"
#include "TressilTalkSpecifier.h"
#include "TressilTalkThread.h"
#include "TressilTalkUtils.h"

#include <memory>

namespace TressilTalkData {

using VlObjects::ObjectLock;
using VlObjects::SoString;
using VlObjects::TressilTalk;
using VlObjects::TressilTalkContext;
using VlObjects::TressilTalkThread;

namespace {

// One static object serves the whole process; install only lends out its address, so nobody
// deletes it.
EndpointLayer gLayer;

TressilTalkContext* current()
{
    return TressilTalkContext::peekCurrentContext();
}

// The thread of this process when target names it: its table answers without a ping.
TressilTalkThread* ownThreadFor(const SoString& target)
{
    TressilTalkContext* context = current();
    TressilTalkThread* thread = context != nullptr ? context->getThread() : nullptr;
    if (thread == nullptr)
        return nullptr;
    const TressilTalk::Specifier specifier(target.text(), false);
    const SoString asThread = TressilTalkThread::createThreadSpecifier(specifier);
    const SoString own = thread->getSpecifier();
    // Both names are compared in their thread form, so any target that maps to this process's
    // thread specifier matches. A thread without a name matches nothing.
    return own.length() > 0 && own.compare(asThread.text()) == 0 ? thread : nullptr;
}

}  // namespace

bool EndpointLayer::hasSharedContext()
{
    return current() != nullptr;
}

SoString EndpointLayer::getSharedAppName()
{
    TressilTalkContext* context = current();
    return context != nullptr ? context->getAppSpecifier() : SoString();
}

// Returns false without touching the outputs if there is no context or the set-up thread is still
// running. On success a serial is used up, even if no probe follows.
bool EndpointLayer::getProbeIdentity(SoString& ownName, unsigned long& serial)
{
    TressilTalkContext* context = current();
    if (context == nullptr || VlObjects::TressilTalkSetupThread::isSetupThreadRunning())
        return false;
    TressilTalk* main = context->getMainInstance();
    ownName = main != nullptr ? main->getAppName() : context->getAppSpecifier();
    serial = context->getNextSerialNumber();
    return true;
}

// True means that the target is an endpoint of this context or that its stream took the message at
// once. It does not wait for a reply.
bool EndpointLayer::probe(const SoString& ownName, const SoString& target, const SoString& type, unsigned long serial)
{
    TressilTalkContext* context = current();
    if (context != nullptr && context->findInstance(target) != nullptr)
        return true;
    TressilTalk::Message message;
    message.mSender = ownName;
    message.mTarget = target;
    message.mType = type;
    message.mSerialNumber = serial;
    SoString text;
    // The message is turned into text before the ping lock is taken, which keeps the locked part
    // short.
    if (!message.writeToString(text))
        return false;
    // Held over the check and the post, so both use the same stream without another thread in
    // between. A name that could still be opened has no owner to receive the probe, so nothing is
    // posted to it.
    ObjectLock pingLock(InterAppStream::pingLock());
    BaseInterAppStream* stream = InterAppStream::get();
    // A target that takes nothing now does not accept the probe; nothing waits for it.
    return stream != nullptr && stream->isGood() && !stream->canOpen(target)
        && stream->post(target, text) == BaseInterAppStream::Posted::kHandedOver;
}

// Waits up to one second for another process, whereas the own thread answers from its table.
SoString EndpointLayer::pingStatus(const SoString& target)
{
    return threadPing(target, SoString(TressilTalkThread::TR_STATUS), 1, SoString());
}

// For the own thread the timeout and the body play no part, and no serial is used up.
SoString EndpointLayer::threadPing(
    const SoString& target, const SoString& key, long timeoutSeconds, const SoString& body)
{
    TressilTalkThread* own = ownThreadFor(target);
    if (own != nullptr) {
        const SoString value = own->getValueForKey(key);
        // An empty value and a missing key look the same to the caller: both give TR_UNDEFINED.
        return value.length() > 0 ? value : SoString(TressilTalkThread::TR_UNDEFINED);
    }
    TressilTalkContext* context = current();
    // Without a context the ping still goes out, with serial 0.
    const unsigned long serial = context != nullptr ? context->getNextSerialNumber() : 0;
    return TressilTalkUtils::ping(target, true, key, serial, timeoutSeconds, &body, nullptr);
}

void EndpointLayer::appendContextDiagnostics(SoString& out, const SoString& root)
{
    TressilTalkContext* context = current();
    if (context != nullptr)
        context->appendDiagnostics(out, root);
}

void EndpointLayer::appendThreadDiagnostics(SoString& out, const SoString& root)
{
    TressilTalkContext* context = current();
    if (context != nullptr && context->getThread() != nullptr)
        context->getThread()->appendDiagnostics(out, root);
}

// Clears by storing an empty value, the one threadPing reports as TR_UNDEFINED. Without a context
// or thread there is no table to clear.
void EndpointLayer::clearPingKey(const SoString& key)
{
    // While a context shuts down it is no longer current, and its thread is gone before
    // its endpoints.
    TressilTalkContext* context = current();
    TressilTalkThread* thread = context != nullptr ? context->getThread() : nullptr;
    if (thread != nullptr)
        thread->setKeyValuePair(key, SoString());
}

SoString EndpointLayer::getMainEndpointName()
{
    TressilTalkContext* context = current();
    TressilTalk* main = context != nullptr ? context->getMainInstance() : nullptr;
    return main != nullptr ? main->getAppName() : SoString();
}

bool EndpointLayer::hasPingStream()
{
    ObjectLock pingLock(InterAppStream::pingLock());
    BaseInterAppStream* stream = InterAppStream::get();
    return stream != nullptr && stream->isGood();
}

// Without a stream to ask, the name counts as free to open.
bool EndpointLayer::canOpen(const SoString& name)
{
    ObjectLock pingLock(InterAppStream::pingLock());
    BaseInterAppStream* stream = InterAppStream::get();
    return stream == nullptr || stream->canOpen(name);
}

// The caller owns the stream. One that did not open properly is deleted here and null is returned.
BaseInterAppStream* EndpointLayer::openLocalStream(const SoString& name)
{
    std::unique_ptr<InterAppStream> stream(new InterAppStream(name));
    return stream->isGood() ? stream.release() : nullptr;
}

// A result of 0 means there is no context to number the message; the counters themselves start at
// 1.
unsigned long EndpointLayer::nextSerialNumber()
{
    TressilTalkContext* context = current();
    return context != nullptr ? context->getNextSerialNumber() : 0;
}

// Without a main endpoint the notice is dropped silently, and the caller is not told.
void EndpointLayer::sendNotice(TressilTalk::Message& notice)
{
    TressilTalkContext* context = current();
    TressilTalk* main = context != nullptr ? context->getMainInstance() : nullptr;
    if (main != nullptr)
        main->send(notice, false, 0, nullptr);
}

void EndpointLayer::forwardEvent(const TressilTalk::Message& message, const SoString& root, const SoString& note)
{
    TressilTalkUtils::forwardMessage(message, SoString(TressilTalkThread::TR_FWDMESSAGES), root, note);
}

long EndpointLayer::getNumberOfRegisteredApplications()
{
    return TressilTalk::getNumberOfRegisteredApplications();
}

SoString EndpointLayer::getApplicationSpecifier(long index)
{
    return TressilTalk::getApplicationSpecifier(index);
}

bool EndpointLayer::isInstalled(const TressilTalk::Specifier& specifier)
{
    return specifier.isInstalled();
}

namespace {

// Asks with the number that stands for all messages, so a handler bound to a single serial does
// not count as an observer.
TressilTalk::MsgHandler* observerFor(const SoString& key)
{
    TressilTalkContext* context = current();
    TressilTalk* main = context != nullptr ? context->getMainInstance() : nullptr;
    return main != nullptr ? main->findHandler(key, TR_INVALID_MESSAGE_NUMBER) : nullptr;
}

}  // namespace

bool EndpointLayer::hasObserver(const SoString& key)
{
    return observerFor(key) != nullptr;
}

// The return value tells whether an observer was called, and result holds what it answered.
// Without an observer result stays as it was, so check the return value first.
bool EndpointLayer::callObserver(const SoString& key, TressilTalk::Message& record, long& result)
{
    TressilTalk::MsgHandler* handler = observerFor(key);
    if (handler == nullptr)
        return false;
    // The observer's exception is its result: forwarding diagnostics must not end a dispatch.
    try {
        result = handler->handleMessage(TressilTalk::MsgHandler::kOther, record, nullptr);
    } catch (...) {
        result = kErrHandlerException;
    }
    return true;
}

// The same object goes to three registries, each of which sees it through its own base class. All
// three have to be set and cleared together.
void EndpointLayer::install()
{
    TressilTalkUtils::EndpointServices::set(&gLayer);
    TressilTalkData::QueueServices::set(&gLayer);
    TressilTalkUtils::MessagingServices::set(&gLayer);
}

// Code that asks for these services must expect null from here on.
void EndpointLayer::uninstall()
{
    TressilTalkUtils::EndpointServices::set(nullptr);
    TressilTalkData::QueueServices::set(nullptr);
    TressilTalkUtils::MessagingServices::set(nullptr);
}

}  // namespace TressilTalkData
