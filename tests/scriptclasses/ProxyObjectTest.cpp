/*
 * Checks script objects whose property reads and writes are routed to functions stored on the same
 * object, given by name. The class is registered before each test so that scripts can construct
 * it, and removed while the engine still runs. Script variables such as p persist between
 * evaluations, so the later expectations of a test depend on the earlier ones.
 */
#include "EngineFixture.h"
#include "ProxyObject.h"

using namespace VlCore;

namespace {

class ProxyObjectTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        auto* classObject = new VlObjects::ProxyObject(true);
        LiveObject::addFactory(classObject);
        classObject->release();
    }
    void TearDown() override
    {
        // Undone before the base TearDown, in the reverse order of SetUp.
        LiveObject::removeFactory(String("ProxyObject"));
        EngineTest::TearDown();
    }
};

}  // namespace

TEST_F(ProxyObjectTest, GettersAndSettersCallFunctionsOfTheObject)
{
    EXPECT_EQ(eval("var p = new ProxyObject(); p.reads = 0;"
                   "p.readX = function() { this.reads++; return 'got ' + this.x; };"
                   "p.writeX = function(v) { this.x = v * 2; };"
                   "[p.__defineGetter__('x', 'readX'), p.__defineSetter__('x', 'writeX')].join()"),
        "true,true");
    // The getter reads the plain property inside itself: no recursion.
    EXPECT_EQ(eval("p.x = 21; p.x"), "got 42");
    // The write ran the setter, which stored 21 * 2 = 42, and the single read ran the getter once;
    // neither triggered the other.
    EXPECT_EQ(eval("p.reads"), "1");
}

TEST_F(ProxyObjectTest, DefiningEdgeCases)
{
    EXPECT_EQ(eval("var p = new ProxyObject(); p.__defineGetter__()"), "false");
    EXPECT_EQ(eval("p.y = 5; p.__defineGetter__('y', 'missing'); p.y"), "5");  // not callable: ignored
    // A second definition for a name replaces the first.
    EXPECT_EQ(eval("p.one = function() { return 1; }; p.two = function() { return 2; };"
                   "p.__defineGetter__('z', 'one'); p.__defineGetter__('z', 'two'); p.z"),
        "2");
    // Leaving out the function name removes the getter. No plain value was ever stored under z, so
    // the read then gives undefined.
    EXPECT_EQ(eval("[p.__defineGetter__('z'), p.z === undefined].join()"), "true,true");
    // The class object does not publish the two methods (scripts see the engine's own there).
    LiveObject* classObject = LiveObject::getFactory(String("ProxyObject"));
    std::int32_t id = 0;
    EXPECT_EQ(classObject->getIDForName(String("__defineGetter__"), id), 2);
    EXPECT_EQ(eval("ProxyObject.__defineGetter__ === p.__defineGetter__"), "false");
}
