/*
 * Checks how URLObject splits a text into its parts, which texts it refuses, and what is left of
 * an object after a failed write. The fixture registers the class under the name URL, so most
 * tests work through scripts. The others use the C++ object directly, where they need exact
 * characters or have to follow the life of clones.
 */
#include "EngineFixture.h"
#include "URLObject.h"

using namespace VlCore;
using VlObjects::URLObject;

namespace {

class URLObjectTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        LiveObject* factory = URLObject::createFactory();
        LiveObject::addFactory(factory);
        // The registration keeps the class object available, so the test gives up its own
        // reference here; removeFactory in TearDown ends the registration.
        factory->release();
    }
    void TearDown() override
    {
        LiveObject::removeFactory(String("URL"));
        EngineTest::TearDown();
    }
};

}  // namespace

TEST_F(URLObjectTest, PartsOfUrls)
{
    struct Case {
        char const* url;
        char const* parts;
    } const cases[] = {
        {"quenfor-tressiltalk://target/path?body=x", "quenfor-tressiltalk|target|target||body=x||-1|/path||true"},
        {"http://user:pw@example.com:8080/a/b;type=x?q=1#frag",
            "http|example.com|user:pw@example.com:8080|type=x|q=1|user|8080|/a/b|frag|true"},
        {"mailto:someone", "mailto||||||-1|someone||false"},
        {"/just/a/path", "||||||-1|/just/a/path||false"},
        {"file:///tmp/x%20y", "file||||||-1|/tmp/x%20y||true"},
        {"http://[::1]:80/x?", "http|[::1]|[::1]:80||||80|/x||true"},
        {"http://u:p:q@h:/", "http|h|u:p:q@h:|||u|-1|/||true"},
        {"//h:7/p;a;b#f", "|h|h:7|a;b|||7|/p|f|false"},
    };
    for (auto const& c : cases) {
        // The URL goes into a script literal in single quotes, so a row must not contain a quote
        // or a backslash.
        std::string script = std::string("var u = new URL('") + c.url
            + "'); [u.scheme, u.host, u.location, u.parameter, u.query, u.user, u.port, u.path, "
              "u.fragment, u.valid].join('|')";
        EXPECT_EQ(eval(script.c_str()), c.parts) << c.url;
    }
}

// Texts from scripts and peers that are no URL: the write fails and no parts are left.
TEST_F(URLObjectTest, TextsThatAreNoUrlAreRefused)
{
    // The rows cover characters outside ASCII, forbidden characters, broken escapes (%zz, %4), a
    // second #, a bracket that is not closed and bad ports: 65536 is one above the highest port,
    // and the long number would overflow an integer. The last text needs its length of 3, or it
    // would end at the null character.
    std::u16string const texts[] = {
        u"http://h/caf\u00e9",
        u"http://h/\u0161",  // its low byte alone would be 'a'
        u"http://h/{x}",
        u"http://h/a|b",
        u"http://h/%zz",
        u"http://h/%4",
        u"x://h#a#b",
        u"http://[::1/",
        u"http://h:8a/",
        u"http://h:65536/",
        u"http://h:99999999999999999999999/",
        u"http://h\\p",
        u"ht_tp://h/",
        std::u16string(u"a\0b", 3),
    };
    for (std::u16string const& text : texts) {
        // Names the text in the failure message, since the checks below do not show it.
        SCOPED_TRACE(String(text).encode(nullptr));
        auto* url = new URLObject();
        Variant value;
        value.setString(String(text));
        EXPECT_EQ(url->setURL(value), URLObject::kCannotParse);
        EXPECT_FALSE(url->validURL());
        Variant host;
        url->get(URLObject::kHost, host, nullptr);
        EXPECT_EQ(host.getType(), Variant::kUndefined);
        url->release();
    }
}

TEST_F(URLObjectTest, NewObjectsAndWrites)
{
    EXPECT_EQ(eval("var u = new URL(); [u.url === '', u.valid, u.scheme === undefined].join()"), "true,false,true");
    // A number is turned into text on the write, so the property reads back as a string.
    EXPECT_EQ(eval("u.url = 42; typeof u.url + ':' + u.url"), "string:42");
    EXPECT_EQ(eval("String(new URL('http://h/p'))"), "http://h/p");
    // A text that is no URL: the write fails with the parser's code and the parts are gone.
    EXPECT_EQ(eval("u.url = 'http://h/p'; try { u.url = 'has space'; 'no' } catch (e) { e.number + ':' + u.url + ':' + "
                   "u.host }"),
        "-28:has space:undefined");
    // The parts can only be read; a write to one throws error 33.
    EXPECT_EQ(eval("try { u.host = 'x' } catch (e) { e.number }"), "33");
}

TEST_F(URLObjectTest, CloneKeepsTheTextAndTheSharedTableComesBack)
{
    auto* url = new URLObject();
    Variant text;
    text.setString(String("http://h:81/p"));
    ASSERT_EQ(url->setURL(text), 0);
    // The copy must answer for its parts as well as its text, hence the check of port 81 below.
    // The second clone covers an object that was not given a text and must stay invalid.
    LiveObject* copy = url->clone();
    Variant port;
    copy->get(URLObject::kPort, port, nullptr);
    EXPECT_EQ(port.getInteger(), 81);
    auto* empty = new URLObject();
    LiveObject* emptyCopy = empty->clone();
    Variant valid;
    emptyCopy->get(URLObject::kValid, valid, nullptr);
    EXPECT_FALSE(valid.getBool());
    // A clone belongs to the caller, so all four objects are released. The casts give the list a
    // single element type, which the loop needs.
    for (LiveObject* object : {static_cast<LiveObject*>(url), copy, static_cast<LiveObject*>(empty), emptyCopy})
        object->release();

    // Only the class object is left; a new object builds the shared table again.
    auto* fresh = new URLObject();
    std::int32_t id = 0;
    EXPECT_EQ(fresh->getIDForName(String("fragment"), id), 0);
    EXPECT_EQ(id, URLObject::kFragment);
    fresh->release();
}
