/*
 * Runs the background endpoint that answers pings and moves the messages of the context's
 * endpoints even when the host does not. Each cycle of run flushes unfinished answers, answers new
 * pings through the handler stored under TR_MAIN, lets the endpoints process their queues, drops
 * expired table entries and calls the idle handler if the status is idle. The ping table maps keys
 * to values, handlers and expiry times, and the host's status reports to it also feed the pump
 * statistics. The object lock protects the stream and spans a cycle, while mTableMutex protects
 * the table, the stop flag, the context pointer and the specifier and is taken after the object
 * lock.
 */
#include "TressilTalkThread.h"

#include "BaseInterAppStream.h"
#include "InterAppStream.h"
#include "ObjectLock.h"
#include "TressilTalkClock.h"
#include "TressilTalkConstants.h"
#include "TressilTalkContext.h"
#include "TressilTalkEndpointTimes.h"
#include "TressilTalkErrors.h"
#include "TressilTalkMessage.h"
#include "TressilTalkMsgHandler.h"
#include "TressilTalkPlatformUtils.h"
#include "TressilTalkSetupThread.h"
#include "TressilTalkSpecifier.h"
#include "TressilTalkStreamFactory.h"
#include "TressilTalkText.h"
#include "TressilTalkThreadHandlers.h"
#include "TressilTalkUtils.h"

#include <chrono>
#include <exception>
#include <random>

namespace VlObjects {

const char* const TressilTalkThread::TR_PING = TressilTalkData::kPingType;
const char* const TressilTalkThread::TR_ECHO_REQUEST = TressilTalkData::kPingEchoRequest;
const char* const TressilTalkThread::TR_ECHO_RESPONSE = TressilTalkData::kPingEchoResponse;
const char* const TressilTalkThread::TR_MAIN = TressilTalkData::kPingMain;
const char* const TressilTalkThread::TR_STATUS = TressilTalkData::kPingStatus;
const char* const TressilTalkThread::TR_IDLE = TressilTalkData::kPingIdle;
const char* const TressilTalkThread::TR_PUMPING = TressilTalkData::kPingPumping;
const char* const TressilTalkThread::TR_BUSY = TressilTalkData::kPingBusy;
const char* const TressilTalkThread::TR_UNDEFINED = TressilTalkData::kPingUndefined;
const char* const TressilTalkThread::TR_SEE_BODY = TressilTalkData::kPingSeeBody;
const char* const TressilTalkThread::TR_LAUNCHED = TressilTalkData::kPingLaunched;
const char* const TressilTalkThread::TR_DIAGNOSTICS = TressilTalkData::kPingDiagnostics;
const char* const TressilTalkThread::TR_INFO = TressilTalkData::kPingInfo;
const char* const TressilTalkThread::TR_FWDMESSAGES = TressilTalkData::kPingFwdMessages;
const char* const TressilTalkThread::TR_FWDLOGS = TressilTalkData::kPingFwdLogs;
const char* const TressilTalkThread::TR_FWDERRORS = TressilTalkData::kPingFwdErrors;
const char* const TressilTalkThread::TR_NOINTERAPPSTREAM = TressilTalkData::kPingNoInterAppStream;
const char* const TressilTalkThread::TR_LAUNCHPARAMS = TressilTalkData::kPingLaunchParams;
const char* const TressilTalkThread::TR_SETUPTIME = TressilTalkData::kPingSetupTime;
const char* const TressilTalkThread::TR_IDLE_HANDLER = TressilTalkData::kTypeIdle;

using TressilTalkData::sameText;

namespace {

// Gaps this short are not pump intervals; a gap this many times the average is a stall.
const double kMinPumpGap = 10.0;
const double kStallFactor = 10.0;
// Where a cycle's handler failures are reported.
const char* const kFailureRoot = "/thread";

// Runs a handler of the cycle. Its exception is reported and becomes its result, since the
// thread must go on serving pings and endpoints.
long callHandler(TressilTalk::MsgHandler& handler, int kind, TressilTalk::Message& message, SoString* answer)
{
    try {
        return handler.handleMessage(kind, message, answer);
    } catch (const std::exception& thrown) {
        TressilTalkUtils::reportHandlerFailure(message, SoString(kFailureRoot), thrown.what());
    } catch (...) {
        TressilTalkUtils::reportHandlerFailure(message, SoString(kFailureRoot), nullptr);
    }
    return TressilTalkData::kErrHandlerException;
}

}  // namespace

// An expiry of zero means that the entry stays until it is removed.
TressilTalkThread::PingData::PingData(const SoString& key, const SoString& value)
    : mKey(key), mValue(value), mHandler(nullptr), mExpiry(0)
{
}

// The entry owns its handler, so removing a key from the table also destroys the handler stored
// under it.
TressilTalkThread::PingData::~PingData()
{
    delete mHandler;
}

TressilTalkThread::TressilTalkThread(TressilTalkContext* context, const SoString& name)
    : mStop(false)
    , mSpecifier(createThreadSpecifier(name))
    , mContext(context)
    , mStream(nullptr)
    , mStreamGood(false)
    , mAveragePumpInterval(0)
    , mLastPumpTime(0)
{
    setKeyValuePair(SoString(TR_ECHO_REQUEST), SoString(TR_ECHO_RESPONSE));
    // Besides storing the value, reporting idle sets the last pump time, so the statistics start
    // from the construction of the thread.
    setKeyValuePair(SoString(TR_STATUS), SoString(TR_IDLE));
    setHandler(SoString(TR_MAIN), new ThreadMainMsgHandler(context));
    setHandler(SoString(TR_LAUNCHED), new ThreadLaunchedMsgHandler(context));
    setHandler(SoString(TR_DIAGNOSTICS), new ThreadDiagnosticsMsgHandler(context));
    setHandler(SoString(TR_INFO), new ThreadInfoMsgHandler(context));
}

TressilTalkThread::~TressilTalkThread()
{
    // The cycle uses the stream and the table, so run must have ended before either is deleted.
    stop();
    delete mStream;
    mStream = nullptr;
    while (mPingTable.count() > 0)
        delete mPingTable.removeAt(mPingTable.count() - 1);
}

// Reads the flag under the table's mutex and not the object lock, which a cycle may hold for long.
bool TressilTalkThread::isStopped() const
{
    std::lock_guard<std::mutex> guard(mTableMutex);
    return mStop;
}

// Opens the stream on the first call and does nothing later. The stream may get another name than
// the one asked for, so mSpecifier takes over the name it really has. A stream that opened but is
// not good still counts as success here; getSpecifier then answers with an empty string.
bool TressilTalkThread::openStream()
{
    ObjectLock lock(this);
    if (mStream == nullptr) {
        SoString specifier;
        {
            std::lock_guard<std::mutex> guard(mTableMutex);
            specifier = mSpecifier;
        }
        mStream = TressilTalkUtils::createNextAvailableInterAppStream(specifier);
        if (mStream == nullptr)
            return false;
        std::lock_guard<std::mutex> guard(mTableMutex);
        mSpecifier = mStream->getName();
        mStreamGood = mStream->isGood();
    }
    return true;
}

void TressilTalkThread::run()
{
    // The stream opens before the wait for the set-up, so getSpecifier can name this endpoint
    // while the set-up is still going on.
    if (!openStream())
        return;
    while (TressilTalkSetupThread::isSetupThreadRunning() && !isStopped())
        TressilTalkUtils::sleep(10);
    while (!isStopped()) {
        {
            ObjectLock lock(this);
            // Checked again, because stop may have been called while this thread waited for the
            // lock.
            if (!isStopped())
                runLocked();
        }
        // The pause is spent without the object lock, so that setContext and sendResponse can get
        // in between cycles. The predicate ends it early on a stop.
        std::unique_lock<std::mutex> wake(mWakeMutex);
        mWake.wait_for(wake, std::chrono::milliseconds(TressilTalkData::EndpointTimes::cycleMilliseconds()),
            [this] { return isStopped(); });
    }
}

bool TressilTalkThread::stop()
{
    {
        std::lock_guard<std::mutex> guard(mTableMutex);
        mStop = true;
    }
    {
        // The waiting thread tests the stop flag while it holds this mutex. Notifying under the
        // same mutex keeps the signal from falling between that test and the wait, where it would
        // be lost and the stop would take a whole pause longer.
        std::lock_guard<std::mutex> wake(mWakeMutex);
        mWake.notify_all();
    }
    Thread::stop();
    return waitForRunExit();
}

// One cycle. Pings come before the endpoints' messages, so a long queue there does not hold up the
// answers to pings that have already arrived.
void TressilTalkThread::runLocked()
{
    ObjectLock lock(this);
    // Answers that their pingers took only in part go on first.
    if (mStream != nullptr)
        (void)mStream->flush();
    answerPings();
    moveEndpointMessages();
    removeExpiredPingData();
    if (isIdle()) {
        TressilTalk::MsgHandler* idle = findHandler(SoString(TR_IDLE_HANDLER));
        if (idle != nullptr) {
            TressilTalk::Message message;
            message.mType.assign(TressilTalkData::kTypeIdle);
            // An idle handler has nothing to answer; a failure is reported by callHandler.
            (void)callHandler(*idle, TressilTalk::MsgHandler::kIdle, message, nullptr);
        }
    }
}

// Takes the waiting texts off the stream and walks through them one message at a time, since a
// single read can deliver several pings back to back.
void TressilTalkThread::answerPings()
{
    if (mStream == nullptr || !mStream->messagePending() || !mStream->receive() || mStream->isEmpty())
        return;
    const SoString texts = mStream->getMessages();
    const char* next = texts.text();
    const char* const end = next + texts.length();
    TressilTalk::MsgHandler* main = findHandler(SoString(TR_MAIN));
    while (next < end && *next != '\0') {
        TressilTalk::Message message;
        const char* after = message.readFromString(next);
        // A text that cannot be parsed, or a parse that does not advance, ends the walk. Without
        // this the loop could stay on the same position for ever, and what follows has no known
        // start.
        if (after == nullptr || after <= next)
            break;
        next = after;
        // A ping that fails its digest or its size is not answered, like any other message.
        if (message.isRefused() || (TressilTalk::Message::getAuthentication() && message.isRejected()))
            continue;
        message.mTimestamp = TressilTalkUtils::getTimeSeconds();
        // Without a main handler the pings are still read and dropped, so they do not pile up in
        // the stream.
        if (main == nullptr)
            continue;
        // The handler fills this in. A result other than zero, which includes a thrown exception,
        // or an empty answer means that no reply is sent.
        SoString answer;
        const long result = callHandler(*main, TressilTalk::MsgHandler::kRequest, message, &answer);
        // An answer that cannot be sent is one the pinger times out on, as on a lost one.
        if (result == 0 && answer.length() > 0)
            (void)sendResponse(message, answer);
    }
}

void TressilTalkThread::moveEndpointMessages()
{
    TressilTalkContext* context = getContext();
    if (context == nullptr)
        return;
    // The walk holds the context's lock, so no endpoint leaves (or goes) during it.
    ObjectLock contextLock(context);
    for (long i = 0; i < context->getNumberOfInstances(); ++i) {
        TressilTalk* endpoint = context->getNthInstance(i);
        if (endpoint == nullptr)
            continue;
        endpoint->processIncomingMessage(TressilTalkData::TR_INVALID_MESSAGE_NUMBER, false);
        endpoint->processOutgoingMessage();
    }
}

// Stores value under key, adding the key if it is new. An empty value removes the entry together
// with its handler, and is accepted without effect for an unknown key. False comes back only for
// an empty key or once the thread has been stopped.
bool TressilTalkThread::setKeyValuePair(const SoString& key, const SoString& value)
{
    std::lock_guard<std::mutex> guard(mTableMutex);
    if (mStop || key.length() == 0)
        return false;
    if (sameText(key, TR_STATUS)) {
        const double now = TressilTalkUtils::getUTCTimeMilliSeconds();
        if (sameText(value, TR_PUMPING)) {
            // Say the last pump was at 1000 and there is no average yet. A pump at 1100 sets the
            // average to 100, and one at 1250 makes it (150 + 100) / 2 = 125. One at 3250 comes
            // after a gap of 2000, which is not below 10 * 125, so the average stays at 125. A gap
            // of 10 or less is left out as well, but the last pump time moves on in each case.
            const double delta = now - mLastPumpTime;
            if (mLastPumpTime > 0 && delta > kMinPumpGap) {
                if (mAveragePumpInterval == 0)
                    mAveragePumpInterval = delta;
                else if (delta < kStallFactor * mAveragePumpInterval)
                    mAveragePumpInterval = (delta + mAveragePumpInterval) / 2;
            }
            mLastPumpTime = now;
        } else if (sameText(value, TR_IDLE)) {
            // Going idle restarts the clock without counting the gap, so the time before it does
            // not distort the average.
            mLastPumpTime = now;
        }
    }
    for (long i = 0; i < mPingTable.count(); ++i) {
        PingData* entry = mPingTable.at(i);
        if (entry->mKey.compare(key.text()) != 0)
            continue;
        if (value.length() == 0)
            delete mPingTable.removeAt(i);
        else
            entry->mValue = value;
        return true;
    }
    if (value.length() > 0)
        mPingTable.append(new PingData(key, value));
    return true;
}

// The caller must hold mTableMutex. With an average of 125 ms the host counts as busy once more
// than 1250 ms have passed since the last pump; without an average it never does.
bool TressilTalkThread::busyLocked(double now) const
{
    return mLastPumpTime > 0 && mAveragePumpInterval > 0 && now - mLastPumpTime > kStallFactor * mAveragePumpInterval;
}

SoString TressilTalkThread::getValueForKey(const SoString& key) const
{
    std::lock_guard<std::mutex> guard(mTableMutex);
    for (long i = 0; i < mPingTable.count(); ++i) {
        const PingData* entry = mPingTable.at(i);
        if (entry->mKey.compare(key.text()) != 0)
            continue;
        // The table goes on saying idle; busy is worked out at each query, since a stalled host
        // cannot report its own state.
        if (sameText(key, TR_STATUS) && sameText(entry->mValue, TR_IDLE)
            && busyLocked(TressilTalkUtils::getUTCTimeMilliSeconds()))
            return SoString(TR_BUSY);
        return entry->mValue;
    }
    return SoString();
}

// Returns the position of key, or -1 if it is not in the table. It locks mTableMutex itself, so it
// must not be called with that mutex held.
long TressilTalkThread::locateKey(const SoString& key) const
{
    std::lock_guard<std::mutex> guard(mTableMutex);
    for (long i = 0; i < mPingTable.count(); ++i)
        if (mPingTable.at(i)->mKey.compare(key.text()) == 0)
            return i;
    return -1;
}

bool TressilTalkThread::setTimeout(const SoString& key, long seconds)
{
    const long index = locateKey(key);
    std::lock_guard<std::mutex> guard(mTableMutex);
    PingData* entry = index >= 0 ? mPingTable.at(index) : nullptr;
    if (entry == nullptr)
        return false;
    // Zero seconds cancels the expiry. Otherwise 30 seconds set at time 5000 give 5030, and the
    // first cycle at or after that time removes the entry.
    entry->mExpiry = seconds == 0 ? 0 : TressilTalkUtils::getTimeSeconds() + seconds;
    return true;
}

void TressilTalkThread::removeExpiredPingData()
{
    std::lock_guard<std::mutex> guard(mTableMutex);
    const long long now = TressilTalkUtils::getTimeSeconds();
    // Walks from the end, so that a removal does not move the entries still to be looked at.
    for (long i = mPingTable.count() - 1; i >= 0; --i) {
        PingData* entry = mPingTable.at(i);
        if (entry->mExpiry != 0 && entry->mExpiry <= now)
            delete mPingTable.removeAt(i);
    }
}

// Takes ownership of handler in every case: it is deleted when false is returned, so the caller
// must not use it afterwards. A new key gets its own name as its value, and a null handler clears
// the one that is there.
bool TressilTalkThread::setHandler(const SoString& key, TressilTalk::MsgHandler* handler)
{
    if (locateKey(key) < 0) {
        // A stopped thread takes no new keys, and so no handlers for them.
        if (!setKeyValuePair(key, key)) {
            delete handler;
            return false;
        }
    }
    const long index = locateKey(key);
    std::lock_guard<std::mutex> guard(mTableMutex);
    PingData* entry = index >= 0 ? mPingTable.at(index) : nullptr;
    if (entry == nullptr) {
        delete handler;
        return false;
    }
    // Setting the handler that is already installed must not delete it, or the entry would keep a
    // dangling pointer.
    if (entry->mHandler != handler)
        delete entry->mHandler;
    entry->mHandler = handler;
    return true;
}

// The table keeps ownership of the result, which lives only until its key is removed or given
// another handler.
TressilTalk::MsgHandler* TressilTalkThread::findHandler(const SoString& key) const
{
    std::lock_guard<std::mutex> guard(mTableMutex);
    for (long i = 0; i < mPingTable.count(); ++i)
        if (mPingTable.at(i)->mKey.compare(key.text()) == 0)
            return mPingTable.at(i)->mHandler;
    return nullptr;
}

SoString TressilTalkThread::getSpecifier() const
{
    // The table's lock only: callers may hold the context's lock, which a cycle takes
    // after the thread's.
    std::lock_guard<std::mutex> guard(mTableMutex);
    return mStreamGood ? mSpecifier : SoString();
}

// Keeps the application name, instance, version and locale and replaces the suffix. The ping
// client composes its target in the same way, so the two must stay in step for a ping to arrive.
SoString TressilTalkThread::createThreadSpecifier(const SoString& name)
{
    const TressilTalk::Specifier specifier(name.text(), false);
    return TressilTalk::Specifier::compose(specifier.appName(), specifier.instance(), specifier.version(),
        specifier.locale(), SoString(TressilTalkData::kThreadSuffix));
}

TressilTalkThread* TressilTalkThread::getMainThread()
{
    TressilTalkContext* context = TressilTalkContext::peekCurrentContext();
    return context != nullptr ? context->getThread() : nullptr;
}

SoString TressilTalkThread::ping(const SoString& target, const SoString& key, long timeout, const SoString& value) const
{
    BaseInterAppStream* stream = InterAppStream::get();
    if (stream == nullptr || !stream->isGood())
        return SoString(TR_NOINTERAPPSTREAM);
    // Each calling thread seeds and uses its own generator, so no lock is needed.
    static thread_local std::mt19937_64 random(std::random_device {}());
    // Where unsigned long has 64 bits, the shift leaves at most 2^63 - 1, so adding one cannot
    // wrap round and the serial number is never zero.
    const unsigned long serial = static_cast<unsigned long>(random() >> 1) + 1;
    return TressilTalkUtils::ping(target, true, key, serial, timeout, &value, nullptr);
}

bool TressilTalkThread::sendResponse(const TressilTalk::Message& request, const SoString& answer)
{
    ObjectLock lock(this);
    if (mStream == nullptr)
        return false;
    TressilTalk::Message reply;
    reply.mTarget = request.mSender;
    // The pinger accepts an answer only if its sender is the endpoint it pinged, so the stream's
    // real name has to go in here.
    reply.mSender = mStream->getName();
    reply.mType.assign(TR_PING);
    // Copied after the handler has run on the request, so a body that the handler changed travels
    // back. The pinger reads it when the header refers it to the body.
    reply.mBody = request.mBody;
    // The answer travels in the echo request header, also for other keys, because that is where
    // the pinger looks for it.
    reply.setHeader(TR_ECHO_REQUEST, answer.text());
    TressilTalkContext* context = getContext();
    reply.mSerialNumber = context != nullptr ? context->getNextSerialNumber() : 0;
    SoString text;
    if (!reply.writeToString(text))
        return false;
    // Never waits for a pinger that does not read: its answer is lost, which it times out on.
    return mStream->post(reply.mTarget, text) == BaseInterAppStream::Posted::kHandedOver;
}

// True only if the stored status is idle and the host has not stalled; a table without a status
// entry counts as not idle.
bool TressilTalkThread::isIdle() const
{
    std::lock_guard<std::mutex> guard(mTableMutex);
    for (long i = 0; i < mPingTable.count(); ++i) {
        const PingData* entry = mPingTable.at(i);
        if (sameText(entry->mKey, TR_STATUS))
            return sameText(entry->mValue, TR_IDLE) && !busyLocked(TressilTalkUtils::getUTCTimeMilliSeconds());
    }
    return false;
}

// Attaches the thread to context, or detaches it if context is null or has no main instance. The
// object lock keeps a cycle from using the stream while it is being replaced.
bool TressilTalkThread::setContext(TressilTalkContext* context)
{
    ObjectLock lock(this);
    if (context == nullptr || context->getMainInstance() == nullptr) {
        // Detaching leaves the stream open, so pings are still answered, but the cycle has no
        // endpoints left to serve.
        std::lock_guard<std::mutex> guard(mTableMutex);
        mContext = nullptr;
        return true;
    }
    const SoString specifier = createThreadSpecifier(context->getAppSpecifier());
    if (mStream == nullptr || mStream->getName().compare(specifier.text()) != 0) {
        delete mStream;
        mStream = TressilTalkUtils::createNextAvailableInterAppStream(specifier);
        // This guard ends with the block. The mutex is not recursive, so the lock taken below
        // would otherwise never be granted.
        std::lock_guard<std::mutex> guard(mTableMutex);
        mStreamGood = mStream != nullptr && mStream->isGood();
        if (mStream != nullptr)
            mSpecifier = mStream->getName();
    }
    std::lock_guard<std::mutex> guard(mTableMutex);
    mContext = context;
    return true;
}

TressilTalkContext* TressilTalkThread::getContext() const
{
    std::lock_guard<std::mutex> guard(mTableMutex);
    return mContext;
}

// Appends lines made of a path, a 0 or 1, a label and a value; with root "/x" and an average of
// 125 one reads "/x/thread/avgpump;0;Avg. pump interval;125ms;". The table's mutex is held
// throughout, so nothing called from here may take it again. Entries are therefore read directly,
// and the status appears as stored, without the busy substitution of getValueForKey.
void TressilTalkThread::appendDiagnostics(SoString& out, const SoString& root) const
{
    std::lock_guard<std::mutex> guard(mTableMutex);
    SoString t(root);
    t << "/thread";
    out << t << ";1;Thread;" << mSpecifier << ";\n";
    out << t << "/avgpump;0;Avg. pump interval;" << static_cast<long>(mAveragePumpInterval) << "ms;\n";
    // Can be negative if the system clock was set back, in which case zero is printed, as it is
    // when no pump has been recorded.
    const double since = TressilTalkUtils::getUTCTimeMilliSeconds() - mLastPumpTime;
    out << t << "/lastpump;0;Last pump;" << (mLastPumpTime > 0 && since > 0 ? static_cast<long>(since) : 0L)
        << "ms ago;\n";
    if (mPingTable.count() == 0)
        return;
    out << t << "/ping;1;Ping;" << mPingTable.count() << ";\n";
    const long now = TressilTalkUtils::getTimeSeconds();
    for (long i = 0; i < mPingTable.count(); ++i) {
        const PingData* entry = mPingTable.at(i);
        SoString e(t);
        e << "/ping/" << entry->mKey;
        out << e << ";1;" << entry->mKey << ";" << entry->mValue << ";\n";
        if (entry->mExpiry != 0) {
            const long expiry = static_cast<long>(entry->mExpiry);
            out << e << "/timeout;0;Timeout;in " << (expiry - now) << "secs at "
                << TressilTalkUtils::getTimeString(&expiry) << ";;\n";
        } else {
            out << e << "/timeout;0;Timeout;undefined;\n";
        }
        out << e << "/msghandler;0;Handler;" << (entry->mHandler != nullptr ? "installed" : "undefined") << ";\n";
    }
}

bool TressilTalk::Thread::setPingValue(const SoString& key, const SoString& value)
{
    TressilTalkThread* thread = TressilTalkThread::getMainThread();
    return thread != nullptr && thread->setKeyValuePair(key, value);
}

SoString TressilTalk::Thread::getPingValue(const SoString& key)
{
    TressilTalkThread* thread = TressilTalkThread::getMainThread();
    return thread != nullptr ? thread->getValueForKey(key) : SoString();
}

// Ownership passes here even without a thread, in which case the handler is deleted at once, so
// callers can treat failure the same way as in setHandler.
bool TressilTalk::Thread::setPingHandler(const SoString& key, MsgHandler* handler)
{
    TressilTalkThread* thread = TressilTalkThread::getMainThread();
    if (thread == nullptr) {
        delete handler;
        return false;
    }
    return thread->setHandler(key, handler);
}

TressilTalk::MsgHandler* TressilTalk::Thread::getPingHandler(const SoString& key)
{
    TressilTalkThread* thread = TressilTalkThread::getMainThread();
    return thread != nullptr ? thread->findHandler(key) : nullptr;
}

// An empty result can mean that there is no current context with a thread; a missing or broken
// ping stream is reported as TR_NOINTERAPPSTREAM instead.
SoString TressilTalk::Thread::ping(const SoString& target, const SoString& key, long timeout, const SoString& value)
{
    TressilTalkThread* thread = TressilTalkThread::getMainThread();
    if (thread == nullptr)
        return SoString();
    const Specifier specifier(target.text(), true);
    return thread->ping(specifier, key, timeout, value);
}

}  // namespace VlObjects
