/*
 * Answers the pings that reach the background thread. A ping enters at ThreadMainMsgHandler, which
 * reads or switches a table entry itself or passes the ping to the handler the thread holds for
 * the requested key; an incoming answer takes the same lookup. Short replies go into the answer
 * text, longer ones into the body of the message that came in. The handlers keep a plain pointer
 * to the context, which must stay valid as long as they can be called.
 */
#include "TressilTalkThreadHandlers.h"

#include "TressilTalkConnector.h"
#include "TressilTalkConstants.h"
#include "TressilTalkContext.h"
#include "TressilTalkMessage.h"
#include "TressilTalkSpecifier.h"
#include "TressilTalkText.h"
#include "TressilTalkThread.h"

namespace VlObjects {

using TressilTalkData::containsText;
using TressilTalkData::sameText;

namespace {

bool isForwardingKey(const SoString& key)
{
    return sameText(key, TressilTalkThread::TR_FWDMESSAGES) || sameText(key, TressilTalkThread::TR_FWDLOGS)
        || sameText(key, TressilTalkThread::TR_FWDERRORS);
}

}  // namespace

ThreadMsgHandler::ThreadMsgHandler(TressilTalkContext* context, const SoString& type) : mContext(context), mType(type)
{
}

// The answer is set before the main endpoint is looked up, so the sender gets the type name even
// when nothing can be passed on. The message is rewritten in place, so the caller sees the changed
// fields afterwards.
long ThreadMsgHandler::handleMessage(int, TressilTalk::Message& message, SoString* answer)
{
    if (answer != nullptr)
        *answer = mType;
    TressilTalk* main = mContext != nullptr ? mContext->getMainInstance() : nullptr;
    if (main == nullptr)
        return 0;
    message.mTarget = main->getAppName();
    message.mType = mType;
    message.mTimeout = 0;
    // The received number has to be copied before the next line clears it.
    message.mSerialNumber = message.mReceivedSerial;
    message.mReceivedSerial = 0;
    // Without the echo headers the message no longer reads as a ping request or answer when it
    // arrives at the main endpoint.
    message.removeHeader(TressilTalkThread::TR_ECHO_REQUEST);
    message.removeHeader(TressilTalkThread::TR_ECHO_RESPONSE);
    main->send(message, true, 0, nullptr);
    return 0;
}

ThreadMainMsgHandler::ThreadMainMsgHandler(TressilTalkContext* context)
    : ThreadMsgHandler(context, SoString(TressilTalkThread::TR_MAIN))
{
}

long ThreadMainMsgHandler::handleMessage(int, TressilTalk::Message& message, SoString* answer)
{
    if (!sameText(message.mType, TressilTalkThread::TR_PING))
        return 0;
    TressilTalkThread* thread = mContext != nullptr ? mContext->getThread() : nullptr;
    if (thread == nullptr)
        return 0;
    // A request takes precedence: the response header is read only when this one is empty.
    const SoString request = message.getUserHeaderValue(TressilTalkThread::TR_ECHO_REQUEST);
    SoString reply;
    if (request.length() > 0) {
        const char* equals = std::strchr(request.text(), '=');
        if (equals != nullptr) {
            // The split is at the first equals sign, so "ab=cd=e" gives the key "ab" and the value
            // "cd=e".
            const SoString key(request.text(), equals - request.text());
            const SoString value(equals + 1);
            // A ping may set forwarding keys only; any other assignment ends here with the table
            // and the answer unchanged.
            if (!isForwardingKey(key))
                return 0;
            TressilTalk* main = mContext->getMainInstance();
            if (main != nullptr) {
                // A value names the application to forward to and installs a handler for it; an
                // empty value, as in "key=", switches forwarding off. The handler that the
                // endpoint gives back, replaced or removed, is owned here and deleted.
                if (value.length() > 0)
                    delete main->changeHandler(new ThreadForwardMsgHandler(mContext, value, key));
                else
                    delete main->removeHandler(key, TressilTalkData::TR_INVALID_MESSAGE_NUMBER);
            }
            thread->setKeyValuePair(key, value);
            reply = value;
        } else {
            // The main key is left out because looking it up could find this very handler, which
            // would then call itself with the same message without end.
            TressilTalk::MsgHandler* handler
                = sameText(request, TressilTalkThread::TR_MAIN) ? nullptr : thread->findHandler(request);
            if (handler != nullptr)
                return handler->handleMessage(TressilTalk::MsgHandler::kRequest, message, answer);
            // An unknown key and a key with an empty value look alike here, and both are answered
            // with TR_UNDEFINED.
            reply = thread->getValueForKey(request);
            if (reply.length() == 0)
                reply.assign(TressilTalkThread::TR_UNDEFINED);
        }
    } else {
        const SoString key = message.getUserHeaderValue(TressilTalkThread::TR_ECHO_RESPONSE);
        TressilTalk::MsgHandler* handler = key.length() > 0 ? thread->findHandler(key) : nullptr;
        // An answer is passed on as a result with no answer text, so the diagnostics and info
        // handlers return at once instead of replying to a reply.
        if (handler != nullptr && handler != this)
            return handler->handleMessage(TressilTalk::MsgHandler::kResult, message, nullptr);
        return 0;
    }
    if (answer != nullptr && reply.length() > 0)
        *answer = reply;
    return 0;
}

ThreadLaunchedMsgHandler::ThreadLaunchedMsgHandler(TressilTalkContext* context)
    : ThreadMsgHandler(context, SoString(TressilTalkThread::TR_LAUNCHED))
{
}

long ThreadLaunchedMsgHandler::handleMessage(int, TressilTalk::Message& message, SoString* answer)
{
    TressilTalk::Specifier sender(message.mSender.text(), false);
    // Suffix and instance are cleared so that the key depends on the application alone; two
    // instances of one application share the same entry.
    sender.setSuffix(SoString());
    sender.setInstance(SoString());
    TressilTalkThread* thread = mContext != nullptr ? mContext->getThread() : nullptr;
    if (thread != nullptr) {
        SoString key(TressilTalkThread::TR_LAUNCHPARAMS);
        key << ":" << sender;
        thread->setKeyValuePair(key, SoString());
    }
    if (answer != nullptr)
        answer->assign(TressilTalkThread::TR_LAUNCHED);
    return 0;
}

ThreadDiagnosticsMsgHandler::ThreadDiagnosticsMsgHandler(TressilTalkContext* context)
    : ThreadMsgHandler(context, SoString(TressilTalkThread::TR_DIAGNOSTICS))
{
}

long ThreadDiagnosticsMsgHandler::handleMessage(int, TressilTalk::Message& message, SoString* answer)
{
    // Without an answer text nobody asked for a report, so the body is left as it came.
    if (answer == nullptr)
        return 0;
    answer->assign(TressilTalkThread::TR_SEE_BODY);
    SoString text;
    TressilTalk::getDiagnostics(text, true);
    message.mBody = text;
    return 0;
}

ThreadInfoMsgHandler::ThreadInfoMsgHandler(TressilTalkContext* context)
    : ThreadMsgHandler(context, SoString(TressilTalkThread::TR_INFO))
{
}

long ThreadInfoMsgHandler::handleMessage(int, TressilTalk::Message& message, SoString* answer)
{
    if (answer == nullptr || mContext == nullptr)
        return 0;
    answer->assign(TressilTalkThread::TR_SEE_BODY);
    TressilTalkThread* thread = mContext->getThread();
    const TressilTalk::Specifier s(mContext->getAppSpecifier().text(), false);
    SoString p("/");
    p << s;
    // The body is input and output at once: the section words must be copied out before it is
    // cleared for the report.
    SoString words(message.mBody);
    message.mBody = SoString();
    // The expansion does not contain "log"; that section appears only when the ping names it.
    if (sameText(words, "all"))
        words.assign("context,thread,messages,connector");
    SoString& body = message.mBody;
    const SoString status
        = thread != nullptr ? thread->getValueForKey(SoString(TressilTalkThread::TR_STATUS)) : SoString();
    if (containsText(words, TressilTalkData::kInfoContext)) {
        body << p << ";1;" << s << ";" << status << ";\n";
        mContext->appendDiagnostics(body, p);
    }
    if (containsText(words, TressilTalkData::kInfoThread) && thread != nullptr) {
        body << p << ";1;" << s << ";" << status << ";\n";
        thread->appendDiagnostics(body, p);
    }
    for (const char* section : {"messages", "log"}) {
        if (!containsText(words, section))
            continue;
        const bool messages = sameText(SoString(section), "messages");
        // The root is built in two steps because the section heading needs the short form: for an
        // application path "/app" it is first "/messages", then "/messages/app".
        SoString root("/");
        root << section;
        body << root << (messages ? ";1;Messages;;\n" : ";1;Log;;\n");
        root << p;
        body << root << ";1;" << s << ";" << mContext->getNumberOfInstances() << ";\n";
        for (long i = 0; i < mContext->getNumberOfInstances(); ++i) {
            TressilTalk* endpoint = mContext->getNthInstance(i);
            if (endpoint != nullptr)
                endpoint->appendDiagnostics(body, root);
        }
    }
    if (containsText(words, "connector")) {
        TressilTalkConnector* connector = mContext->getConnector();
        if (connector != nullptr)
            connector->appendDiagnostics(body, SoString());
    }
    return 0;
}

ThreadForwardMsgHandler::ThreadForwardMsgHandler(
    TressilTalkContext* context, const SoString& target, const SoString& key)
    : ThreadMsgHandler(context, key), mTarget(target)
{
}

// Sends nothing when there is no main endpoint, the target is empty or its application is not
// running, and answers 0 in these cases too.
long ThreadForwardMsgHandler::handleMessage(int, TressilTalk::Message& message, SoString*)
{
    TressilTalk* main = mContext != nullptr ? mContext->getMainInstance() : nullptr;
    if (main == nullptr || mTarget.length() == 0 || !TressilTalk::Specifier(mTarget.text(), false).isRunning())
        return 0;
    message.mTarget = mTarget;
    message.mSender = main->getAppName();
    // This type also stops a loop, since forwardMessage makes no record of a Debug message.
    message.mType.assign(TressilTalkData::kTypeDebug);
    message.mTimeout = 0;
    // The base class was given the forwarding key as its type, so this header tells the receiver
    // which kind of forwarding the message comes from.
    message.setHeader("Command", mType.text());
    main->send(message, false, 0, nullptr);
    return 0;
}

}  // namespace VlObjects
