#include "ScriptClassFixture.h"
#include "TressilTalkMsgHandler.h"

// Script-level exchanges between this process and a peer process that runs this library.
class ScriptExchangeTest : public ScriptClassTest {};

TEST_F(ScriptExchangeTest, ScriptBodyIsEvaluatedByThePeersReceiveHook)
{
    auto peer = startPeer("peer-1.0");
    ASSERT_EQ(peerName, "peer-1.0");
    EXPECT_EQ(eval("var got = null;"
                   "var m = new TressilTalk(); m.target = 'peer-1.0'; m.body = '1+1';"
                   "m.onResult = function(r) { got = r.body; };"
                   "[m.send(), TressilTalk.pendingResponses].join()"),
        "true,1");
    ASSERT_TRUE(pumpUntil("got !== null"));
    EXPECT_EQ(eval("got"), "2");
    EXPECT_EQ(eval("TressilTalk.pendingResponses"), "0");
}

TEST_F(ScriptExchangeTest, RepliesReachTheirCallbacks)
{
    auto peer = startPeer("peer-1.0");
    eval("var kept = null;");
    struct {
        char const* setup;     // defines m and its callbacks; sets out when done
        char const* expected;  // out
    } const cases[] = {
        // a throwing body comes back as an Error reply with the engine's message and code
        {"m.body = 'throw new Error(\"boom\")';"
         "m.onError = function(e) { out = [e.body.indexOf('boom') >= 0, e.headers['Error-Code']].join(); };",
            "true,1"},
        // a user-typed request is answered to the callback named after its type
        {"m.type = 'Custom'; m.body = '6*7'; m.onResultCustom = function(r) { out = 'custom ' + r.body; };",
            "custom 42"},
        // a kept message argument is empty after the dispatch, never the freed record
        {"m.body = '\"kept\"'; m.onResult = function(r) { kept = r; out = 'first ' + r.body; };", "first kept"},
        // the sender doubles every backslash of a script body, as peers expect, and the peer
        // evaluates the text as it arrives: an escaped backslash in a literal of the body
        // ("a\\b", one backslash) reaches the peer doubled and holds two there
        {"m.body = '\"a\\\\\\\\b\".length'; m.onResult = function(r) { out = r.body; };", "4"},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.setup);
        EXPECT_EQ(eval(std::string("var out = null; var m = new TressilTalk(); m.target = 'peer-1.0';") + c.setup
                      + "m.send()"),
            "true");
        ASSERT_TRUE(pumpUntil("out !== null"));
        EXPECT_EQ(eval("out"), c.expected);
    }
    EXPECT_EQ(eval("[kept.body, kept.target].join('|')"), "|");
}

TEST_F(ScriptExchangeTest, OneHandlerPerReplyCallbackCountsAsPending)
{
    auto peer = startPeer("peer-1.0");
    EXPECT_EQ(eval("var done = 0;"
                   "var a = new TressilTalk(); a.target = 'peer-1.0'; a.body = '1';"
                   "a.onResult = function() { done++; };"
                   "var b = new TressilTalk(); b.target = 'peer-1.0'; b.body = '2';"
                   "b.onResult = function() { done++; }; b.onError = function() { done = -100; };"
                   "a.send(); b.send(); TressilTalk.pendingResponses"),
        "3");
    ASSERT_TRUE(pumpUntil("done == 2"));
    EXPECT_TRUE(pumpUntil("TressilTalk.pendingResponses == 0"));
}

TEST_F(ScriptExchangeTest, PeerWithoutReceiveHookAnswersWithAnError)
{
    auto peer = startPeer("bare-1.0", "TressilTalk.onReceive = undefined;");
    ASSERT_EQ(peerName, "bare-1.0");
    EXPECT_EQ(eval("var out = null; var m = new TressilTalk(); m.target = 'bare-1.0'; m.body = '1';"
                   "m.onError = function(e) { out = e.body; }; m.onResult = function(r) { out = 'result'; };"
                   "m.send()"),
        "true");
    ASSERT_TRUE(pumpUntil("out !== null"));
    EXPECT_NE(eval("out").find("onReceive"), std::string::npos) << eval("out");
}

TEST_F(ScriptExchangeTest, DeletingAnEngineDropsItsHandlersAndPendingCount)
{
    auto peer = startPeer("peer-1.0");
    long const before = endpoint->getNumberOfHandlers();
    VlScript::Engine* other = VlScript::Engine::createEngine(0x10000);
    VlCore::Variant result;
    ASSERT_EQ(other->evaluate(VlCore::String("var m = new TressilTalk(); m.target = 'peer-1.0'; m.body = '1';"
                                             "m.onResult = function() {}; m.onError = function() {};"
                                             "m.send(); TressilTalk.pendingResponses"),
                  &result, VlScript::kEvalResult),
        0);
    EXPECT_EQ(result.toString().encode(), "2");
    EXPECT_EQ(endpoint->getNumberOfHandlers(), before + 2);
    other->release();
    EXPECT_EQ(endpoint->getNumberOfHandlers(), before);
    // The replies still arrive; with nobody waiting they go nowhere. The peer answers in
    // order, so a later exchange of this engine comes back behind them.
    EXPECT_EQ(eval("var after = null; var n = new TressilTalk(); n.target = 'peer-1.0'; n.body = '3';"
                   "n.onResult = function(r) { after = r.body; };"
                   "[n.send(), TressilTalk.pendingResponses].join()"),
        "true,1");
    ASSERT_TRUE(pumpUntil("after !== null"));
    EXPECT_EQ(eval("after"), "3");
    EXPECT_TRUE(pumpUntil("TressilTalk.pendingResponses == 0"));
    EXPECT_EQ(endpoint->getNumberOfHandlers(), before);
}
