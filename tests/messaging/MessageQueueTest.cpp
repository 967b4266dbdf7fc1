/*
 * Tests the message queue with a hand-driven clock and a recorder that takes the place of the
 * services receiving its notices and events. A test builds messages, appends them, moves the
 * clock, then compares what the queue hands out, what it still holds and what the recorder saw.
 * Ownership follows the message: the queue owns what append accepts, a refused message stays with
 * the caller, and a message handed out belongs to whoever took it. The recorder has to outlive
 * each queue, because destroying a queue can still send notices.
 */
#include "MessagingTestSupport.h"
#include "ObjectLock.h"
#include "TressilTalkMessageQueue.h"
#include "TressilTalkQueueServices.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <climits>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace messaging_test;
using TressilTalkData::MessageQueue;
using VlObjects::SoString;

// Must not be zero, since the expiry rule reads a timestamp of 0 as no timestamp at all.
const long kStart = 1700000000;

// Holds plain copies, so a test can read an event after the message it was about has been handed
// out or deleted.
struct Event {
    std::string note;
    std::string root;
    unsigned long serial;
};

// Records what the queues send and forward; can hand notices back to a queue, as the
// main endpoint does for a self-addressed detector.
class RecordingServices : public TressilTalkData::QueueServices {
public:
    // The object registers itself as the services the queues call and withdraws when it dies.
    // Queues declared in a test body are destroyed before the fixture's members, so the notices
    // sent by their destructors still arrive here.
    RecordingServices() { set(this); }
    ~RecordingServices() override { set(nullptr); }

    unsigned long nextSerialNumber() override { return mNextSerial++; }
    // Keeps a copy, so the record doesn't depend on how long the caller's notice lives. A
    // loop-back queue gets a second copy of its own, because append takes ownership of what it
    // accepts.
    void sendNotice(Message& notice) override
    {
        checkLockIsFree();
        mNotices.emplace_back(new Message(notice));
        if (mLoopBack != nullptr)
            mLoopBack->append(new Message(notice));
    }
    void forwardEvent(const Message& message, const SoString& root, const SoString& note) override
    {
        checkLockIsFree();
        mEvents.push_back({str(note), str(root), message.mSerialNumber});
    }

    // Whether another thread could take the watched queue's lock during each call; the
    // threads are joined once the queue's call is over, so none outlives the queue.
    void checkLockIsFree()
    {
        // With no watched queue there is no thread and no wait, so the other tests run at full
        // speed.
        if (mWatched == nullptr)
            return;
        // Shared with the thread because this function may give up waiting and return while the
        // thread is still blocked; the promise must exist when the thread finally sets it.
        auto taken = std::make_shared<std::promise<void>>();
        std::future<void> done = taken->get_future();
        const MessageQueue* queue = mWatched;
        // The attempt is made from a second thread, since trying from the calling thread would
        // prove nothing if the lock admits its own holder again.
        mLockers.emplace_back([queue, taken] {
            VlObjects::ObjectLock lock(queue);
            taken->set_value();
        });
        // With the lock free, the wait ends as soon as the thread gets in. With it held, the call
        // costs a full second and adds one to the count, so a failure shows up as a number and not
        // as a hang.
        if (done.wait_for(std::chrono::seconds(1)) != std::future_status::ready)
            ++mCalledUnderLock;
    }
    void stopWatching()
    {
        // Cleared first so that notices from the queue's destructor start no further threads. A
        // test that watches a queue must call this before the queue goes away, as the threads use
        // a bare pointer to it, and before the recorder dies, as destroying an unjoined
        // std::thread ends the program.
        mWatched = nullptr;
        for (std::thread& locker : mLockers)
            locker.join();
        mLockers.clear();
    }

    // Far from the serials the tests give their messages, so a notice with a fresh number (500)
    // can be told from one that repeats the expired message's number.
    unsigned long mNextSerial = 500;
    std::vector<std::unique_ptr<Message>> mNotices;
    std::vector<Event> mEvents;
    // Not owned. The test that sets it clears it again before its queue is destroyed, because the
    // recorder lives longer.
    MessageQueue* mLoopBack = nullptr;
    const MessageQueue* mWatched = nullptr;
    std::vector<std::thread> mLockers;
    int mCalledUnderLock = 0;
};

// Sets both addresses, without which append refuses the message. The timeout stays 0, which append
// replaces with the default life of 600 seconds. The caller owns the result until a queue accepts
// it.
Message* makeMessage(unsigned long serial, const char* type = "Vorlang", const char* responseRequest = "")
{
    Message* message = new Message();
    message->mTarget.assign("b");
    message->mSender.assign("a");
    message->mSerialNumber = serial;
    message->mType.assign(type);
    message->mResponseRequest.assign(responseRequest);
    message->mBody.assign("1");
    return message;
}

// A detector is an "Ignore" message whose target equals its sender and whose response request is
// the single word "Timeout". All three have to hold for removeTimeoutMessage to find it.
Message* makeDetector(unsigned long serial, long timeout)
{
    Message* detector = makeMessage(serial, "Ignore", "Timeout");
    detector->mTarget.assign("a");
    detector->mTimeout = timeout;
    return detector;
}

// Takes every message the queue hands out, in order, and answers their serials.
std::vector<unsigned long> drain(MessageQueue& queue)
{
    std::vector<unsigned long> serials;
    // A null answer means that nothing can be handed out at the moment, not that the queue is
    // empty: detectors stay behind, so tests check the count separately.
    while (Message* message = queue.getNextMessage(kNone)) {
        serials.push_back(message->mSerialNumber);
        delete message;
    }
    return serials;
}

// The clock is set before a test body runs, so the timestamps that new messages take from it are
// known in advance.
class Queue : public ::testing::Test {
protected:
    VirtualClock mClock {kStart};
    RecordingServices mServices;
};

TEST_F(Queue, AppendGivesDefaultsAndRefusesUnaddressedMessages)
{
    MessageQueue queue;
    Message* message = makeMessage(1);
    // The constructor has already stamped the message, so the stamp is cleared to show that append
    // fills it in.
    message->mTimestamp = 0;
    ASSERT_TRUE(queue.append(message));
    // The pointer may still be read here because the queue holds the same object and has not let
    // it go.
    EXPECT_EQ(message->mTimeout, 600);
    EXPECT_EQ(message->mTimestamp, kStart);

    EXPECT_FALSE(queue.append(nullptr));
    // Kept in a unique_ptr because append refuses it, which leaves the test to free it.
    std::unique_ptr<Message> noSender(makeMessage(2));
    noSender->mSender.assign("");
    EXPECT_FALSE(queue.append(noSender.get()));
    std::unique_ptr<Message> noTarget(makeMessage(3));
    noTarget->mTarget.assign("");
    EXPECT_FALSE(queue.append(noTarget.get()));
    EXPECT_EQ(queue.count(), 1);

    MessageQueue empty;
    EXPECT_TRUE(empty.isEmpty());
    EXPECT_FALSE(empty.append(noSender.get()));
    EXPECT_TRUE(empty.isEmpty());
}

TEST_F(Queue, ExpiryRule)
{
    // The deadline is timestamp plus timeout and counts as expired: 100 + 30 = 130, so 129 is
    // still alive and 130 is not. A timeout of zero or less, or a zero timestamp, means no
    // deadline, except that an "Ignore" message with timeout 0 is expired at once.
    const struct {
        const char* what;
        long timeout;
        long timestamp;
        const char* type;
        long now;
        bool expired;
    } cases[] = {
        {"before the deadline", 30, 100, "Vorlang", 129, false},
        {"at the deadline", 30, 100, "Vorlang", 130, true},
        {"after the deadline", 30, 100, "Vorlang", 5000, true},
        {"no timeout", 0, 100, "Vorlang", LONG_MAX, false},
        {"negative timeout", -1, 100, "Vorlang", LONG_MAX, false},
        {"no timestamp", 30, 0, "Vorlang", LONG_MAX, false},
        {"detector without timeout", 0, 100, "Ignore", 100, true},
        {"detector with timeout", 30, 100, "Ignore", 129, false},
        {"largest timeout", LONG_MAX, 100, "Vorlang", LONG_MAX, false},
        {"timestamp in the future", 30, 5000, "Vorlang", 100, false},
    };
    for (const auto& c : cases) {
        Message message;
        message.mTimeout = c.timeout;
        message.mTimestamp = c.timestamp;
        message.mType.assign(c.type);
        // The time is passed in, so this check doesn't touch the virtual clock. In the
        // largest-timeout case, timestamp plus timeout would overflow a long; the answer has to
        // match elapsed time instead, where LONG_MAX - 100 is still below LONG_MAX.
        EXPECT_EQ(MessageQueue::isExpired(message, c.now), c.expired) << c.what;
    }
}

TEST_F(Queue, ExpiredMessagesAreNeverHandedOutAndTheirSendersAreTold)
{
    // A notice goes out when "Timeout" is among the requested responses, even after another word.
    // The header value SENDER suppresses it, while TARGET does not.
    const struct {
        const char* what;
        const char* version;
        const char* type;
        const char* responseRequest;
        const char* detectorHeader;
        bool notified;
        // With version 2.05 the notice has type "Timeout" and repeats serial 9. With 1.0 or an
        // empty version it keeps the message's own type and draws a new serial, here 500. Both
        // columns are read just for the cases that expect a notice.
        const char* noticeType;
        unsigned long noticeSerial;
    } cases[] = {
        {"asked for a time-out notice", "2.05", "Vorlang", "Result Timeout", nullptr, true, "Timeout", 9},
        {"user type", "2.05", "mytype", "Timeout", nullptr, true, "Timeout", 9},
        {"did not ask", "2.05", "Vorlang", "Result Error", nullptr, false, "", 0},
        {"sender watches itself", "2.05", "Vorlang", "Timeout", "SENDER", false, "", 0},
        {"target watches", "2.05", "Vorlang", "Timeout", "TARGET", true, "Timeout", 9},
        {"version 1.0: own type, fresh serial", "1.0", "mytype", "Timeout", nullptr, true, "mytype", 500},
        {"empty version: own type, fresh serial", "", "Vorlang", "Timeout", nullptr, true, "Vorlang", 500},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        mServices.mNotices.clear();
        mServices.mNextSerial = 500;
        // Expiry can be found by an explicit sweep or by getNextMessage while it looks for
        // something to hand out. Both routes must give the same notice, and give it once.
        for (bool byExpiry : {false, true}) {
            MessageQueue queue;
            Message* message = makeMessage(9, c.type, c.responseRequest);
            message->mVersion.assign(c.version);
            message->mTimeout = 30;
            message->mTimestamp = mClock.now();
            if (c.detectorHeader != nullptr)
                message->setHeader("TIMEOUT_DETECTOR", c.detectorHeader);
            ASSERT_TRUE(queue.append(message));
            queue.append(makeMessage(10));  // default life time: stays

            // One second short of the 30-second life, so the sweep must keep both messages; the
            // next second reaches the deadline exactly.
            mClock.advance(29);
            queue.removeExpiredMessages();
            EXPECT_EQ(queue.count(), 2);
            mClock.advance(1);
            if (byExpiry) {
                queue.removeExpiredMessages();
                EXPECT_EQ(queue.count(), 1);
            }
            // On the route without a sweep, this is where message 9 is found expired, dropped and
            // announced.
            EXPECT_EQ(drain(queue), std::vector<unsigned long> {10});

            ASSERT_EQ(mServices.mNotices.size(), c.notified ? 1U : 0U);
            if (c.notified) {
                const Message& notice = *mServices.mNotices.front();
                // Sender and target are swapped, so the notice travels back to whoever sent the
                // expired message, and its body is left empty.
                EXPECT_EQ(str(notice.mTarget), "a");
                EXPECT_EQ(str(notice.mSender), "b");
                EXPECT_EQ(str(notice.mType), c.noticeType);
                EXPECT_EQ(notice.mSerialNumber, c.noticeSerial);
                EXPECT_EQ(str(notice.mBody), "");
            }
            // The second route must start with no notices and with serial 500 again, or its size
            // check and its fresh-serial cases would see leftovers from the first.
            mServices.mNotices.clear();
            mServices.mNextSerial = 500;
        }
    }
}

TEST_F(Queue, NegativeTimeoutOutlivesAnyWait)
{
    MessageQueue queue;
    Message* message = makeMessage(1, "Vorlang", "Timeout");
    // Append replaces a timeout of 0 with the default but keeps a negative one, which is how a
    // message asks to live without limit.
    message->mTimeout = -1;
    queue.append(message);
    mClock.advance(100L * 365 * 24 * 3600);
    queue.removeExpiredMessages();
    EXPECT_EQ(drain(queue), std::vector<unsigned long> {1});
    EXPECT_TRUE(mServices.mNotices.empty());
}

// Scans are skipped while nothing queued can have expired: a message that comes in
// already expired, or whose life ends before the others', must still go on time.
TEST_F(Queue, ExpiryIsFoundWhateverScansCameBefore)
{
    // The first message is stamped 100 seconds back with a life of 30, so its deadline passed 70
    // seconds ago. The second reaches its deadline exactly after the one-second wait, and the
    // third is still one second short.
    const struct {
        const char* what;
        long timestampBack;  // seconds before now
        long timeout;
        long waitAfterAppend;
        bool expired;
    } cases[] = {
        {"came in expired", 100, 30, 0, true},
        {"expires a second later", 0, 1, 1, true},
        {"not yet", 0, 2, 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MessageQueue queue;
        queue.append(makeMessage(1));  // default life time: a late first expiry
        // At this point the earliest deadline is 600 seconds away. Appending message 2 has to
        // bring that forward, or the next scan would be skipped and the message would stay.
        queue.removeExpiredMessages();
        Message* message = makeMessage(2, "Vorlang", "Timeout");
        message->mTimestamp = mClock.now() - c.timestampBack;
        message->mTimeout = c.timeout;
        queue.append(message);
        mClock.advance(c.waitAfterAppend);
        queue.removeExpiredMessages();
        EXPECT_EQ(queue.count(), c.expired ? 1 : 2);
        // The scan that dropped it leaves the next one to its own time.
        queue.append(makeMessage(3, "Vorlang", "Timeout"));
        // A full default life brings even message 3, the newest, to its deadline, so nothing may
        // remain.
        mClock.advance(MessageQueue::kDefaultTimeout);
        queue.removeExpiredMessages();
        EXPECT_EQ(queue.count(), 0);
        mServices.mNotices.clear();
    }
}

TEST_F(Queue, DetectorsAreNeverHandedOutAndPassedOverMessagesMoveBack)
{
    MessageQueue queue;
    queue.append(makeDetector(1, 61));
    queue.append(makeDetector(2, 61));
    // Neither an open request nor one that names a detector's own serial brings a detector out,
    // and asking doesn't remove it.
    EXPECT_EQ(queue.getNextMessage(kNone), nullptr);
    EXPECT_EQ(queue.getNextMessage(1), nullptr);
    EXPECT_EQ(queue.count(), 2);

    MessageQueue ordered;
    ordered.append(makeDetector(1, 61));
    ordered.append(makeMessage(2));
    ordered.append(makeMessage(3));
    std::unique_ptr<Message> m2(ordered.getNextMessage(kNone));
    ASSERT_TRUE(m2);
    EXPECT_EQ(m2->mSerialNumber, 2UL);
    // Now M3, D: M3 comes out next and the detector stays.
    EXPECT_EQ(drain(ordered), std::vector<unsigned long> {3});
    EXPECT_EQ(ordered.count(), 1);
}

TEST_F(Queue, SerialFilterFindsRepliesAndRemovesOnlyWhatItNames)
{
    // The queue will hold detector 12, ordinary message 1 and three replies, each naming the
    // message it answers in a different field: received 12, result 12 and error 13.
    MessageQueue queue;
    Message* detector = makeDetector(12, 61);
    queue.append(detector);
    queue.append(makeMessage(1));
    Message* received = makeMessage(2, "Received");
    received->mReceivedSerial = 12;
    queue.append(received);
    Message* result = makeMessage(3, "Result");
    result->mResultSerial = 12;
    queue.append(result);
    Message* error = makeMessage(4, "Error");
    error->mErrorSerial = 13;
    queue.append(error);

    // For removal, kNone matches nothing, whereas getNextMessage takes it to mean any message.
    EXPECT_FALSE(queue.removeMessage(kNone));
    EXPECT_FALSE(queue.removeMessage(99));
    EXPECT_EQ(queue.count(), 5);
    // One call removes one match. The Result reply to 12 stays, and so does the detector, although
    // its own serial is 12.
    EXPECT_TRUE(queue.removeMessage(12));  // the Received reply
    EXPECT_EQ(queue.count(), 4);
    std::unique_ptr<Message> next(queue.getNextMessage(12));
    ASSERT_TRUE(next);
    EXPECT_EQ(next->mSerialNumber, 3UL);
    std::unique_ptr<Message> byError(queue.getNextMessage(13));
    ASSERT_TRUE(byError);
    EXPECT_EQ(byError->mSerialNumber, 4UL);

    // Detector 12 and message 1 are left. Neither kNone nor 13 names the detector, so both calls
    // change nothing.
    queue.removeTimeoutMessage(kNone);
    queue.removeTimeoutMessage(13);
    EXPECT_EQ(queue.count(), 2);
    queue.removeTimeoutMessage(12);
    EXPECT_EQ(queue.count(), 1);
    EXPECT_EQ(drain(queue), std::vector<unsigned long> {1});
}

TEST_F(Queue, OnlySelfAddressedIgnoreMessagesWithATimeoutAreDetectors)
{
    MessageQueue queue;
    // Each of the next three messages misses in one respect: a foreign target, a request with a
    // second word, or another serial. The call for 12 may therefore remove just the fourth.
    Message* other = makeDetector(12, 61);
    other->mTarget.assign("elsewhere");
    queue.append(other);
    Message* noTimeoutWord = makeDetector(12, 61);
    noTimeoutWord->mResponseRequest.assign("Timeout Result");
    queue.append(noTimeoutWord);
    Message* otherSerial = makeDetector(11, 61);
    queue.append(otherSerial);
    queue.append(makeDetector(12, 61));
    queue.removeTimeoutMessage(12);
    EXPECT_EQ(queue.count(), 3);
    EXPECT_EQ(queue.findMessageForTarget(SoString("elsewhere")), other);
}

TEST_F(Queue, FindMessageForTargetLeavesItQueued)
{
    MessageQueue queue;
    Message* first = makeMessage(1);
    first->mTarget.assign("kod-19.0");
    queue.append(first);
    Message* second = makeMessage(2);
    second->mTarget.assign("kod-19.0");
    queue.append(second);
    // Of two messages for one target, the one appended first is found. The pointer is only lent:
    // the queue still owns the message.
    EXPECT_EQ(queue.findMessageForTarget(SoString("kod-19.0")), first);
    // The whole text has to match, letter case included; a leading part such as "kod" is not
    // enough.
    EXPECT_EQ(queue.findMessageForTarget(SoString("KOD-19.0")), nullptr);
    EXPECT_EQ(queue.findMessageForTarget(SoString("kod")), nullptr);
    EXPECT_EQ(queue.count(), 2);
}

TEST_F(Queue, DestroyingTheQueueAnnouncesWhatItStillHolds)
{
    {
        MessageQueue queue;
        queue.append(makeMessage(1, "Vorlang", "Timeout"));
        queue.append(makeMessage(2, "Vorlang", "Result"));
        queue.append(makeMessage(3, "mytype", "Timeout"));
    }
    // The clock has not moved, so these notices come from the queue's end and not from expiry.
    // Message 2 asked for "Result" alone and gets none; the others are announced in queue order.
    ASSERT_EQ(mServices.mNotices.size(), 2U);
    EXPECT_EQ(mServices.mNotices[0]->mSerialNumber, 1UL);
    EXPECT_EQ(mServices.mNotices[1]->mSerialNumber, 3UL);
    EXPECT_EQ(str(mServices.mNotices[1]->mType), "Timeout");
}

TEST_F(Queue, NoticeMayComeBackIntoTheSameQueue)
{
    MessageQueue queue;
    mServices.mLoopBack = &queue;
    queue.append(makeDetector(7, 61));
    mClock.advance(61);
    // The recorder appends to the queue from inside this call, so the queue has to tolerate a new
    // entry while it is still dealing with expired ones.
    queue.removeExpiredMessages();
    ASSERT_EQ(mServices.mNotices.size(), 1U);
    // The notice to the detector's own endpoint comes back into the queue it left.
    std::unique_ptr<Message> notice(queue.getNextMessage(kNone));
    ASSERT_TRUE(notice);
    EXPECT_EQ(str(notice->mType), "Timeout");
    EXPECT_EQ(notice->mSerialNumber, 7UL);
    EXPECT_TRUE(queue.isEmpty());

    // Expiry met while handing out: the same call hands out the notice that came back.
    queue.append(makeDetector(8, 61));
    mClock.advance(61);
    // The detector is dropped and its notice appended during this call, so the queue has to look
    // again after sending; answering null straight away would leave the notice waiting.
    std::unique_ptr<Message> second(queue.getNextMessage(kNone));
    ASSERT_TRUE(second);
    EXPECT_EQ(str(second->mType), "Timeout");
    EXPECT_EQ(second->mSerialNumber, 8UL);
    EXPECT_TRUE(queue.isEmpty());
    mServices.mLoopBack = nullptr;
}

TEST_F(Queue, EventsGoToTheObserverUnderTheRootButNotForDebug)
{
    MessageQueue queue;
    // Without a diagnostics root no events are forwarded, which is why "added 1" is missing from
    // the list below.
    queue.append(makeMessage(1));
    EXPECT_TRUE(mServices.mEvents.empty());

    queue.setDiagnosticsRoot(SoString("/messages/kod/kod/in"));
    queue.append(makeDetector(5, 61));
    queue.append(makeMessage(2, "Debug", "Timeout"));
    Message* reply = makeMessage(3, "Result", "Timeout");
    reply->mResultSerial = 3;
    queue.append(reply);
    // Reaching the reply passes over message 1, the detector and the "Debug" message, but only
    // message 1 gives a "requeued" event.
    std::unique_ptr<Message> picked(queue.getNextMessage(3));
    ASSERT_EQ(picked.get(), reply);
    mClock.advance(600);
    queue.removeExpiredMessages();

    std::vector<std::string> notes;
    for (const Event& event : mServices.mEvents) {
        EXPECT_EQ(event.root, "/messages/kod/kod/in");
        notes.push_back(event.note + " " + std::to_string(event.serial));
    }
    // The detector and message 2 expire; only the detector's notice is an event, since
    // "Debug" messages are not shown and message 1 asked for no notice.
    EXPECT_EQ(notes, (std::vector<std::string> {"added 5", "added 3", "requeued 1", "picked 3", "timed out 5"}));
    // "Debug" suppresses the event, not the notice: the sender of message 2 is still told, along
    // with that of the detector.
    ASSERT_EQ(mServices.mNotices.size(), 2U);
}

// Whoever gets the notices and events takes the context's lock, which other threads take
// before a queue's: the queue must not hold its own meanwhile.
TEST_F(Queue, NoticesAndEventsGoOutWithTheLockReleased)
{
    MessageQueue queue;
    queue.setDiagnosticsRoot(SoString("/messages/kod/kod/in"));
    // Set before the first append, so all nine events and both notices are probed for a held lock.
    // The root above is needed too, as without it there would be no events to probe.
    mServices.mWatched = &queue;
    queue.append(makeMessage(1, "Vorlang", "Timeout"));
    queue.append(makeDetector(2, 61));
    Message* reply = makeMessage(3);
    // The type is still "Vorlang": the serial filter goes by the result field, not by the message
    // type.
    reply->mResultSerial = 3;
    queue.append(reply);
    delete queue.getNextMessage(3);
    mClock.advance(61);
    queue.removeExpiredMessages();
    delete queue.getNextMessage(kNone);
    Message* stale = makeMessage(4, "Vorlang", "Timeout");
    stale->mTimeout = 10;
    queue.append(stale);
    mClock.advance(10);
    // Message 4 reaches its 10-second life here, so this covers a notice sent from getNextMessage,
    // where the one for detector 2 came from a sweep.
    EXPECT_EQ(queue.getNextMessage(kNone), nullptr);
    mServices.stopWatching();

    EXPECT_EQ(mServices.mCalledUnderLock, 0);
    // Added 1, 2 and 3; requeued 1, picked 3; 2 timed out; picked 1; added 4, 4 timed out.
    EXPECT_EQ(mServices.mEvents.size(), 9U);
    EXPECT_EQ(mServices.mNotices.size(), 2U);
}

TEST_F(Queue, TwoThreadsShareAQueue)
{
    MessageQueue queue;
    const unsigned long kCount = 2000;
    std::thread producer([&queue, kCount] {
        for (unsigned long i = 1; i <= kCount; ++i)
            queue.append(makeMessage(i));
    });
    std::vector<unsigned long> taken;
    // Counts what was taken rather than testing for an empty queue, since a null answer may just
    // mean that the producer is behind. A lost message would keep this loop running.
    while (taken.size() < kCount) {
        if (Message* message = queue.getNextMessage(kNone)) {
            taken.push_back(message->mSerialNumber);
            delete message;
        } else {
            std::this_thread::yield();
        }
    }
    // Joined before the assertions, because a failing ASSERT returns at once and destroying a
    // running std::thread would end the program.
    producer.join();
    // With one producer and one consumer, arrival order must survive: the first message taken is 1
    // and the last is 2000.
    for (unsigned long i = 0; i < kCount; ++i)
        ASSERT_EQ(taken[i], i + 1);
    EXPECT_TRUE(queue.isEmpty());
}

}  // namespace
