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
    };
    for (auto const& c : cases) {
        std::string script = std::string("var u = new URL('") + c.url
            + "'); [u.scheme, u.host, u.location, u.parameter, u.query, u.user, u.port, u.path, "
              "u.fragment, u.valid].join('|')";
        EXPECT_EQ(eval(script.c_str()), c.parts) << c.url;
    }
}

TEST_F(URLObjectTest, NewObjectsAndWrites)
{
    EXPECT_EQ(eval("var u = new URL(); [u.url === '', u.valid, u.scheme === undefined].join()"), "true,false,true");
    EXPECT_EQ(eval("u.url = 42; typeof u.url + ':' + u.url"), "string:42");
    EXPECT_EQ(eval("String(new URL('http://h/p'))"), "http://h/p");
    // A text that is no URL: the write fails with the parser's code and the parts are gone.
    EXPECT_EQ(eval("u.url = 'http://h/p'; try { u.url = 'has space'; 'no' } catch (e) { e.number + ':' + u.url + ':' + "
                   "u.host }"),
        "-28:has space:undefined");
    EXPECT_EQ(eval("try { u.host = 'x' } catch (e) { e.number }"), "33");
}

TEST_F(URLObjectTest, CloneKeepsTheTextAndTheSharedTableComesBack)
{
    auto* url = new URLObject();
    Variant text;
    text.setString(String("http://h:81/p"));
    ASSERT_EQ(url->setURL(text), 0);
    LiveObject* copy = url->clone();
    Variant port;
    copy->get(URLObject::kPort, port, nullptr);
    EXPECT_EQ(port.getInteger(), 81);
    auto* empty = new URLObject();
    LiveObject* emptyCopy = empty->clone();
    Variant valid;
    emptyCopy->get(URLObject::kValid, valid, nullptr);
    EXPECT_FALSE(valid.getBool());
    for (LiveObject* object : {static_cast<LiveObject*>(url), copy, static_cast<LiveObject*>(empty), emptyCopy})
        object->release();

    // Only the class object is left; a new object builds the shared table again.
    auto* fresh = new URLObject();
    std::int32_t id = 0;
    EXPECT_EQ(fresh->getIDForName(String("fragment"), id), 0);
    EXPECT_EQ(id, URLObject::kFragment);
    fresh->release();
}
