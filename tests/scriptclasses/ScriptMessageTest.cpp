/*
 * Sends messages from scripts to a second endpoint in the same process and inspects the records
 * that arrive there. The handler of that endpoint copies each request into a list owned by the
 * fixture, and the sending helper pumps the messaging layer until a copy appears. Other tests stay
 * on the script side and check headers, a missing sender endpoint and messages built from URLs.
 */
#include "ScriptClassFixture.h"
#include <cstring>

#include "TressilTalkMessage.h"
#include "TressilTalkMsgHandler.h"

namespace {

using Message = VlObjects::TressilTalk::Message;

// Built from the stored length, so it does not depend on a terminator.
std::string str(VlObjects::SoString const& text)
{
    return std::string(text.text(), std::size_t(text.length()));
}

// Keeps a copy of every request that reaches a second endpoint of this process.
class KeepingHandler : public VlObjects::TressilTalk::MsgHandler {
public:
    // The list is borrowed from the fixture and must outlive the handler.
    explicit KeepingHandler(std::vector<std::unique_ptr<Message>>* kept) : mKept(kept) {}
    long handleMessage(int, Message& message, VlObjects::SoString* result) override
    {
        // The record is only lent for the duration of the call, while the tests look at it
        // afterwards, hence the copy.
        mKept->emplace_back(new Message(message));
        if (result)
            result->assign("ok");
        return 0;
    }

private:
    std::vector<std::unique_ptr<Message>>* mKept;
};

class ScriptMessageTest : public ScriptClassTest {
protected:
    void SetUp() override
    {
        ScriptClassTest::SetUp();
        other = new VlObjects::TressilTalk("other-1.0", new KeepingHandler(&kept), false, nullptr);
    }
    void TearDown() override
    {
        // The second endpoint goes before the base shuts the core down, and while the list its
        // handler writes to still exists.
        delete other;
        ScriptClassTest::TearDown();
    }
    // Sends from a script and pumps until the second endpoint has the request.
    Message const* sendAndTake(std::string const& script)
    {
        // Emptied first, so that only the new request can end the loop. This also frees the record
        // returned by the previous call.
        kept.clear();
        EXPECT_EQ(eval("var m = new TressilTalk(); m.target = 'other-1.0';" + script + "; m.send()"), "true");
        // Gives up after 400 rounds of 5 ms, about two seconds plus the time spent pumping; the
        // caller then gets null.
        for (int i = 0; i < 400 && kept.empty(); ++i) {
            VlObjects::TressilTalk::pump(VlObjects::TressilTalk::kBoth, nullptr);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return kept.empty() ? nullptr : kept.back().get();
    }

    VlObjects::TressilTalk* other = nullptr;
    std::vector<std::unique_ptr<Message>> kept;
};

}  // namespace

TEST_F(ScriptMessageTest, SendFillsTheRecordAsPeersExpect)
{
    // The C++ text a\\\\b is a\\b in the script, which is the body a\b. The default type sends it
    // with the backslash doubled, Custom sends it as it is. An empty type goes out as Vorlang.
    // Responses come in a fixed order, Result before Error, whichever callback was set first, and
    // onReceived = 5 requests nothing because it is no function.
    struct {
        char const* script;
        char const* type;
        char const* body;
        char const* responses;  // the start of the response request
    } const cases[] = {
        {"m.body = 'a\\\\b'", "Vorlang", "a\\\\b", ""},
        {"m.type = ''; m.body = 'x'", "Vorlang", "x", ""},
        {"m.type = 'Custom'; m.body = 'a\\\\b'", "Custom", "a\\b", ""},
        {"m.body = '1'; m.onError = function() {}; m.onResult = function() {}", "Vorlang", "1", "Result Error"},
        {"m.body = '1'; m.onTimeout = function() {}; m.onReceived = 5", "Vorlang", "1", "Timeout"},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.script);
        Message const* sent = sendAndTake(c.script);
        ASSERT_NE(sent, nullptr);
        EXPECT_EQ(str(sent->mType), c.type);
        EXPECT_EQ(str(sent->mBody), c.body);
        // Compares the beginning only, so an empty expectation accepts any response request.
        EXPECT_EQ(str(sent->mResponseRequest).compare(0, std::strlen(c.responses), c.responses), 0)
            << str(sent->mResponseRequest);
    }
    // The script sees the body it wrote, before and after sending.
    EXPECT_EQ(eval("m.body = 'a\\\\b'; m.send(); m.body"), "a\\b");
    EXPECT_EQ(eval("m.type = ''; m.send(); m.type"), "Vorlang");
}

TEST_F(ScriptMessageTest, HeadersAreCustomHeadersOfTheRecord)
{
    // The second assignment to Colour replaces the first, and the number 3 travels as text.
    Message const* sent
        = sendAndTake("m.body = '1'; m.headers.Colour = 'red'; m.headers.Colour = 'blue'; m.headers['x-y'] = 3");
    ASSERT_NE(sent, nullptr);
    EXPECT_EQ(str(sent->getUserHeaderValue("Colour")), "blue");
    EXPECT_EQ(str(sent->getUserHeaderValue("x-y")), "3");
    EXPECT_EQ(eval("[m.headers.Colour, m.headers === m.headers, String(m.timeout), typeof m.sender].join()"),
        "blue,true,0,string");
    // A missing header throws error 2 instead of reading as undefined; the URL test below has to
    // catch this.
    EXPECT_EQ(eval("try { m.headers.Missing; 'read' } catch (e) { e.number }"), "2");
    EXPECT_EQ(eval("try { m.headers = 1; 'written' } catch (e) { e.number }"), "33");
}

TEST_F(ScriptMessageTest, SendWithoutEndpointLeavesTheResultAlone)
{
    // No endpoint here has the sender's name. The call then yields undefined rather than false,
    // and String makes that visible.
    EXPECT_EQ(eval("var m = new TressilTalk(); m.sender = 'nobody-9.0'; m.target = 'other-1.0'; m.body = '1';"
                   "String(m.send())"),
        "undefined");
}

TEST_F(ScriptMessageTest, MessagesFromURLs)
{
    // The first two path parts become the target app#main, and further parts are dropped. The
    // query's body fills the body, and other keys become headers. A different scheme leaves the
    // message empty, while a URL without a path or a text that is no URL throws.
    struct {
        char const* url;
        char const* expected;  // target|body|header key, or the error number
    } const cases[] = {
        {"quenfor-tressiltalk:/app/main?body=text&key=value", "app#main|text|value"},
        {"quenfor-tressiltalk:/app", "app||"},
        {"quenfor-tressiltalk:/app/x/y", "app#x||"},
        {"quenfor-tressiltalk:/app?key&body=b", "app|b|"},
        {"http://example.com/app/main?body=text", "||"},
        {"quenfor-tressiltalk:", "error 19"},
        {"not a url", "error -28"},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.url);
        // The inner catch turns a missing header into an empty text, so a key without a value and
        // an absent key look alike here.
        EXPECT_EQ(eval(std::string("try { var u = new TressilTalk('") + c.url
                      + "'); var k; try { k = u.headers.key } catch (e) { k = '' }"
                        "[u.target, u.body, k].join('|') } catch (e) { 'error ' + e.number }"),
            c.expected);
    }
}
