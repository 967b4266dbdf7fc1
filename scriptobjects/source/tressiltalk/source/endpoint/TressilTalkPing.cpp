// The client side of the ping protocol.
#include "TressilTalkUtils.h"

#include "InterAppStream.h"
#include "ObjectLock.h"
#include "TressilTalkConstants.h"
#include "TressilTalkMessage.h"
#include "TressilTalkMessagingServices.h"
#include "TressilTalkSpecifier.h"
#include "TressilTalkText.h"
#include "TressilTalkTimer.h"
#include "TressilTalkWaitTimes.h"

#include <algorithm>
#include <vector>

using VlObjects::ObjectLock;
using VlObjects::SoString;
using VlObjects::TressilTalk;

namespace TressilTalkUtils {

namespace {

const char* const kAllRunningApps = "allRunningApps";
using namespace TressilTalkData;

// Between failed sends the client waits this long on its port before it tries again.
const long kResendPauseMilliseconds = 20;

// The background thread's endpoint of the application target names: its name with
// instance, version and locale, and the suffix "thread"; empty without an application.
SoString threadSpecifierOf(const SoString& target)
{
    const TressilTalk::Specifier specifier(target.text(), false);
    if (specifier.appName().length() == 0)
        return SoString();
    return TressilTalk::Specifier::compose(
        specifier.appName(), specifier.instance(), specifier.version(), specifier.locale(), SoString(kThreadSuffix));
}

bool isInstalled(const SoString& target)
{
    MessagingServices* services = MessagingServices::get();
    if (services == nullptr)
        return false;
    TressilTalk::Specifier specifier(target.text(), true);
    specifier.setSuffix(SoString());
    return services->isInstalled(specifier);
}

// Drops what the stream holds: answers to earlier pings that came too late.
void dropStale(BaseInterAppStream& stream)
{
    while (stream.messagePending())
        while (stream.receive()) {}
    stream.getMessages();
}

// Reads the buffered texts and keeps the first answer that came from the pinged endpoint.
bool takeAnswer(BaseInterAppStream& stream, const SoString& from, SoString& result)
{
    const SoString texts = stream.getMessages();
    const char* next = texts.text();
    const char* const end = next + texts.length();
    while (next < end && *next != '\0') {
        TressilTalk::Message answer;
        const char* after = answer.readFromString(next);
        if (after == nullptr || after <= next)
            return false;
        next = after;
        // A refused or forged answer carries no headers to take; the ping waits on.
        if (answer.isRefused() || (TressilTalk::Message::getAuthentication() && answer.isRejected()))
            continue;
        if (!sameText(answer.mSender, from) || !sameText(answer.mType, kPingType))
            continue;
        result = answer.getUserHeaderValue(kPingEchoRequest);
        if (sameText(result, kPingSeeBody))
            result = answer.mBody;
        return true;
    }
    return false;
}

// Sends the ping to target's thread endpoint and waits for its answer, under the ping lock.
// Answers nothing (and sets notListening) when nobody serves that endpoint.
SoString pingListening(TressilTalk::Message& message, const SoString& target, long timeoutSeconds, bool& notListening)
{
    notListening = false;
    // One ping at a time on the shared stream, so that each takes only its own answer.
    ObjectLock pingLock(InterAppStream::pingLock());
    BaseInterAppStream* stream = InterAppStream::get();
    if (stream == nullptr || !stream->isGood())
        return SoString();
    message.mSender = stream->getName();
    const SoString thread = threadSpecifierOf(target);
    if (thread.length() == 0)
        return SoString(kPingInvalidSpec);
    if (thread.compare(message.mSender.text()) == 0)
        return SoString(kPingUndefined);
    message.mTarget = thread;
    SoString text;
    if (!message.writeToString(text))
        return SoString(kPingMsgToStringError);
    if (stream->canOpen(thread)) {
        notListening = true;
        return SoString();
    }

    // Posted without waiting, so that a target that does not read costs no more than the
    // ping's own wait.
    const auto post = [&] { return stream->post(thread, text) == BaseInterAppStream::Posted::kHandedOver; };
    dropStale(*stream);
    bool sent = post();
    if (timeoutSeconds < 1)
        return SoString(sent ? kPingNoError : kPingUndefined);

    // Blocks on the port for the time that is left instead of polling it in a loop.
    const double waitMilliseconds
        = static_cast<double>(timeoutSeconds) * TressilTalkData::WaitTimes::pingSecondMilliseconds();
    const Timer timer;
    SoString result;
    while (true) {
        const double left = waitMilliseconds - timer.elapsedMilliSeconds();
        if (left <= 0)
            break;
        if (!sent) {
            stream->waitForMessage(std::min<long>(kResendPauseMilliseconds, static_cast<long>(left)));
            dropStale(*stream);
            sent = post();
            continue;
        }
        // A ping the target took only in part goes on while the answer is awaited.
        const bool through = stream->flush();
        if (!stream->waitForMessage(through ? static_cast<long>(left) + 1
                                            : std::min<long>(kResendPauseMilliseconds, static_cast<long>(left))))
            continue;
        while (stream->receive()) {}
        if (takeAnswer(*stream, thread, result))
            return result;
    }
    return SoString(sent ? kTypeTimeout : kPingUndefined);
}

SoString pingOne(TressilTalk::Message& message, const SoString& target, long timeoutSeconds)
{
    bool notListening = false;
    const SoString result = pingListening(message, target, timeoutSeconds, notListening);
    // The registry is asked without the ping lock held: its own answers may ping.
    if (notListening)
        return SoString(isInstalled(target) ? kPingIsNotRunning : kPingIsNotInstalled);
    return result;
}

bool hasPingStream()
{
    ObjectLock pingLock(InterAppStream::pingLock());
    BaseInterAppStream* stream = InterAppStream::get();
    return stream != nullptr && stream->isGood();
}

bool counts(const SoString& result)
{
    for (const char* unreached : {kPingUndefined, kPingIsNotInstalled, kPingIsNotRunning, kPingMsgToStringError})
        if (result.compare(unreached) == 0)
            return false;
    return true;
}

}  // namespace

SoString ping(const SoString& target, bool request, const SoString& key, unsigned long serial, long timeoutSeconds,
    const SoString* body, int* answered)
{
    if (answered != nullptr)
        *answered = 0;
    if (!hasPingStream())
        return SoString();

    TressilTalk::Message message;
    message.mType.assign(kPingType);
    message.setHeader(request ? kPingEchoRequest : kPingEchoResponse, key.length() > 0 ? key.text() : kPingEchoRequest);
    message.mTimeout = timeoutSeconds;
    message.mSerialNumber = serial;
    if (body != nullptr && body->length() > 0)
        message.mBody = *body;

    std::vector<SoString> targets;
    if (target.compare(kAllRunningApps) == 0) {
        MessagingServices* services = MessagingServices::get();
        const long count = services != nullptr ? services->getNumberOfRegisteredApplications() : 0;
        for (long i = 0; i < count; ++i)
            targets.push_back(services->getApplicationSpecifier(i));
    } else {
        targets.push_back(target);
    }
    SoString answer;
    for (const SoString& each : targets) {
        answer = pingOne(message, each, timeoutSeconds);
        if (answered != nullptr && counts(answer))
            ++*answered;
    }
    return answer;
}

}  // namespace TressilTalkUtils
