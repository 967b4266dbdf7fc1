/*
 * Tests how stations deliver messages to listeners, above all when the set of listeners changes
 * during a broadcast. JournalListener writes each message to a journal shared by the listeners of
 * a test and then runs its hook, which is where tests remove, destroy or add listeners or
 * broadcast again. The order of journal entries is therefore the order of delivery. Posted
 * messages wait in the UI thread queue until the test dispatches them.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "kelcore/messaging/Station.h"
#include "kelcore/messaging/TypedMessage.h"
#include "kelcore/messaging/UIThreadQueue.h"

namespace {

using namespace kelcore::messaging;

struct TextMessage : TypedMessage<TextMessage> {
    static constexpr char const* kTypeName = "test.TextMessage";
    explicit TextMessage(std::string text = {}) : mText(std::move(text)) {}
    std::string mText;
};

// Records what it hears into a shared journal and runs an optional hook on each message.
class JournalListener : public Listener {
public:
    JournalListener(std::string name, std::vector<std::string>& journal) : mName(std::move(name)), mJournal(journal) {}
    void ListenToMessage(Message const& message) override
    {
        // The cast gives null for another message type, which is journaled as a question mark.
        TextMessage const* text = MessageCast<TextMessage>(message);
        mJournal.push_back(mName + ":" + (text ? text->mText : "?"));
        // Runs after the entry is written, so whatever the hook sets off appears later in the
        // journal.
        if (mHook)
            mHook(message);
    }
    std::function<void(Message const&)> mHook;

private:
    std::string mName;
    std::vector<std::string>& mJournal;
};

class StationTest : public ::testing::Test {
protected:
    // Stations and the queue outlive a single test, so leftovers would otherwise reach the next
    // one.
    void TearDown() override
    {
        DisposeStation(kStation);
        UIThreadQueue::Instance().Clear();
    }
    char const* const kStation = "test.station";
    std::vector<std::string> journal;
};

TEST_F(StationTest, DeliversInSubscriptionOrderAndOnce)
{
    JournalListener a("a", journal), b("b", journal);
    AddListener(kStation, &b);  // adding to a missing station creates it
    EXPECT_TRUE(StationExists(kStation));
    AddListener(kStation, &a);
    // A second add neither duplicates b nor moves it: b still hears message 1 once and before a.
    AddListener(kStation, &b);  // already there
    BroadcastMessage(kStation, TextMessage("1"));
    RemoveListener(kStation, &b);
    BroadcastMessage(kStation, TextMessage("2"));
    // Broadcasting to a station that does not exist is harmless and reaches nobody.
    BroadcastMessage("test.nobody", TextMessage("3"));
    EXPECT_EQ(journal, (std::vector<std::string> {"b:1", "a:1", "a:2"}));
}

TEST_F(StationTest, RemovalDuringBroadcastSkipsLaterListenersAndSelf)
{
    JournalListener first("first", journal), second("second", journal), third("third", journal);
    AddListener(kStation, &first);
    AddListener(kStation, &second);
    AddListener(kStation, &third);
    // Removes the listener being called and one still waiting. The broadcast must go on to third
    // without calling second.
    first.mHook = [&](Message const&) {
        RemoveListener(kStation, &first);
        RemoveListener(kStation, &second);
    };
    BroadcastMessage(kStation, TextMessage("1"));
    BroadcastMessage(kStation, TextMessage("2"));
    EXPECT_EQ(journal, (std::vector<std::string> {"first:1", "third:1", "third:2"}));
}

TEST_F(StationTest, DestroyedListenerIsSkippedAndLeavesEveryStation)
{
    auto doomed = std::make_unique<JournalListener>("doomed", journal);
    JournalListener killer("killer", journal), added("added", journal);
    AddListener(kStation, &killer);
    AddListener(kStation, doomed.get());
    // Also subscribed elsewhere, to show that destruction takes a listener off its other stations
    // too.
    AddListener("test.other", doomed.get());
    killer.mHook = [&](Message const&) {
        // Destroys a listener whose turn in this very broadcast is still to come; calling it
        // afterwards would touch freed memory.
        doomed.reset();
        AddListener(kStation, &added);  // joins for the next broadcast only
    };
    BroadcastMessage(kStation, TextMessage("1"));
    killer.mHook = nullptr;
    BroadcastMessage(kStation, TextMessage("2"));
    BroadcastMessage("test.other", TextMessage("3"));
    EXPECT_EQ(journal, (std::vector<std::string> {"killer:1", "killer:2", "added:2"}));
    // TearDown disposes only of kStation, so this one is cleaned up here.
    DisposeStation("test.other");
}

TEST_F(StationTest, ReentrantBroadcastIsDeliveredInsideTheOuterOne)
{
    JournalListener a("a", journal), b("b", journal);
    AddListener(kStation, &a);
    AddListener(kStation, &b);
    a.mHook = [&](Message const& message) {
        // Reacting to the outer message alone keeps the nested broadcast from starting another
        // without end.
        if (MessageCast<TextMessage>(message)->mText == "outer")
            BroadcastMessage(kStation, TextMessage("inner"));
    };
    BroadcastMessage(kStation, TextMessage("outer"));
    // The inner broadcast finishes before the outer one resumes, so b hears inner before outer.
    EXPECT_EQ(journal, (std::vector<std::string> {"a:outer", "a:inner", "b:inner", "b:outer"}));
}

TEST_F(StationTest, PostedMessageIsACopyDeliveredWhenTheQueueRuns)
{
    JournalListener a("a", journal);
    AddListener(kStation, &a);
    {
        TextMessage message("posted");
        PostMessageToUIThread(kStation, message, false);
    }  // the original is gone before delivery
    EXPECT_TRUE(journal.empty());
    // True when a message was delivered, false once the queue is empty.
    EXPECT_TRUE(UIThreadQueue::Instance().DispatchOne());
    EXPECT_FALSE(UIThreadQueue::Instance().DispatchOne());
    EXPECT_EQ(journal, (std::vector<std::string> {"a:posted"}));
}

TEST(MessageID, IsTheDocumentedHashComputedOncePerType)
{
    // With no characters to mix in, the FNV-1a start value comes back unchanged; a null name
    // counts as empty.
    EXPECT_EQ(HashMessageTypeNameToMessageID(""), 2166136261u);
    EXPECT_EQ(HashMessageTypeNameToMessageID("a"), 0xE40C292Cu);  // FNV-1a reference value
    EXPECT_EQ(HashMessageTypeNameToMessageID(nullptr), 2166136261u);
    EXPECT_EQ(TextMessage().GetID(), HashMessageTypeNameToMessageID("test.TextMessage"));
    // The clone belongs to the caller and must keep both its concrete type and its text.
    std::unique_ptr<Message> clone(TextMessage("x").Clone());
    ASSERT_NE(MessageCast<TextMessage>(*clone), nullptr);
    EXPECT_EQ(MessageCast<TextMessage>(*clone)->mText, "x");
}

}  // namespace
