/*
 * Checks the script object base class from both sides: through scripts run with Eval and through
 * direct calls on the object's engine-side partner. The tests cover ids and names, exceptions
 * turned into error codes, parent and child links, and who keeps an object alive. Objects are
 * published under a global name first and then reached by that name. Probe::sDestroyed shows when
 * native objects go, and small local classes stand in for hosts that hand objects over or drop
 * them in the middle of a call.
 */
#include <memory>
#include <string>

#include "KodFixture.h"
#include "Probe.h"
#include "ResultObject.h"
#include "TimeObject.h"
#include "WaitForTime.h"
#include "base/EventLoop.h"
#include "base/HostClock.h"
#include "kelcore/utility/StringConversion.h"

namespace kodtest {
namespace {

using kelcore::UTF16String;
using kelcore::utility::AsciiToUTF16;
using KVR::Engine::ScriptItem;
using KVR::Engine::ScriptObject;
using KVR::Engine::ValidateIn;
using KVR::Engine::ValidateOut;

// Builds an item that ignores its arguments and yields a fixed number. The value is captured by
// copy, so the item may outlive this call. Scripts read it as o.x, or as o.x() when method is
// true.
ScriptItem::Ptr Constant(char const* name, double value, bool method = false)
{
    ScriptItem::Ptr item(new ScriptItem);
    if (method)
        item->SetAsMethod();
    else
        item->SetAsReadOnlyProperty();
    item->SetName(AsciiToUTF16(name));
    item->SetFunction([value](VlCore::Array const*, VlCore::Variant* result) { result->setDouble(value); });
    return item;
}

// A return of 0 from getIDForName means the name was found. The check is an EXPECT because gtest's
// ASSERT macros can't be used in a function that returns a value; a failure is recorded with the
// name and the test runs on.
std::int32_t IdOf(ScriptObject const& object, char const* name)
{
    std::int32_t id = 0;
    EXPECT_EQ(object.GetLiveObj()->getIDForName(VlCore::String(name), id), 0) << name;
    return id;
}

class ScriptObjectTest : public KodTest {
protected:
    void SetUp() override
    {
        KodTest::SetUp();
        // The counter is static and carries over between tests, so the absolute counts expected
        // below need it zeroed here.
        Probe::sDestroyed = 0;
    }
};

// The first name on an object gets 0x61616162, the bytes "aaab", and each new name the next
// number. The counter belongs to the object, so "z" is third on one and first on the other.
TEST_F(ScriptObjectTest, IdsCountUpFromAaabPerObjectInRegistrationOrder)
{
    boost::intrusive_ptr<ScriptObject> first(new ScriptObject), second(new ScriptObject);
    for (char const* name : {"x", "y", "z"})
        first->RegisterItem(Constant(name, name[0]));
    second->RegisterItem(Constant("z", 26));
    EXPECT_EQ(IdOf(*first, "x"), 0x61616162);
    EXPECT_EQ(IdOf(*first, "y"), 0x61616163);
    EXPECT_EQ(IdOf(*first, "z"), 0x61616164);
    EXPECT_EQ(IdOf(*second, "z"), 0x61616162);
    Publish("first", first.get());
    Publish("second", second.get());
    EXPECT_EQ(Eval("[first.x, first.y, first.z, second.z].join()"), "120,121,122,26");

    boost::intrusive_ptr<KVR::DOM::TimeObject> time(new KVR::DOM::TimeObject);
    boost::intrusive_ptr<KVR::DOM::ResultObject> result(new KVR::DOM::ResultObject(true, u""));
    // For these classes the ids show the order in which their constructors register members, so
    // reordering them would fail here.
    EXPECT_EQ(IdOf(*time, "ticks"), 0x61616162);
    EXPECT_EQ(IdOf(*time, "secs"), 0x61616163);
    EXPECT_EQ(IdOf(*result, "bool"), 0x61616162);
    EXPECT_EQ(IdOf(*result, "string"), 0x61616163);
}

TEST_F(ScriptObjectTest, ANameRegisteredAgainKeepsItsIdAndTheLaterItemIsInForce)
{
    boost::intrusive_ptr<ScriptObject> object(new ScriptObject);
    // Kept in a variable because it is later removed by item and not by name.
    ScriptItem::Ptr const n = Constant("n", 2);
    object->RegisterItem(Constant("m", 1));
    object->RegisterItem(n);
    Publish("o", object.get());
    std::int32_t const idOfM = IdOf(*object, "m");

    object->UnregisterItem(AsciiToUTF16("m"));
    EXPECT_EQ(Eval("o.m"), kNoSuchMember);
    object->RegisterItem(Constant("m", 3));
    EXPECT_EQ(Eval("o.m"), "3");
    object->RegisterItem(Constant("m", 4));  // still registered: replaced
    EXPECT_EQ(Eval("o.m"), "4");
    EXPECT_EQ(IdOf(*object, "m"), idOfM);
    // Two names have used two ids, 0x61616162 and 0x61616163, although "m" was registered three
    // times: removing a name doesn't free its id, and registering it again takes no new one.
    EXPECT_EQ(object->GetLiveObj()->GetItemMap().GetLastId(), 0x61616163u);

    object->UnregisterItem(n);
    EXPECT_EQ(Eval("o.n"), kNoSuchMember);
    // Removing a name that was never registered must pass quietly; an exception here would fail
    // the test.
    object->UnregisterItem(AsciiToUTF16("never"));

    // A name may come back as the other kind of member.
    object->RegisterItem(Constant("m", 5, true));
    EXPECT_EQ(Eval("o.m()"), "5");
    EXPECT_EQ(IdOf(*object, "m"), idOfM);
}

// A member that replaces or removes its own name while it runs finishes on its own item, which
// goes once the call is over.
TEST_F(ScriptObjectTest, AMemberReplacingItsOwnNameFinishesAndItsItemGoesAfterTheCall)
{
    boost::intrusive_ptr<ScriptObject> object(new ScriptObject);
    Publish("o", object.get());
    for (bool replace : {true, false}) {
        SCOPED_TRACE(replace ? "replaced" : "removed");
        auto alive = std::make_shared<bool>(true);
        // Clears the flag when destroyed. The flag is shared with the test, which reads it after
        // the tracker is gone.
        struct Tracker {
            explicit Tracker(std::shared_ptr<bool> flag) : alive(std::move(flag)) {}
            ~Tracker() { *alive = false; }
            std::shared_ptr<bool> alive;
        };
        // Held by shared_ptr so that copies of the closure share one tracker. With a tracker
        // captured by value, destroying any copy would clear the flag too early.
        auto tracker = std::make_shared<Tracker>(alive);
        ScriptItem::Ptr item(new ScriptItem);
        item->SetAsMethod();
        item->SetName(AsciiToUTF16("swap"));
        // A raw pointer, because an owning one would make a cycle: the object holds the item,
        // whose closure would hold the object.
        ScriptObject* self = object.get();
        item->SetFunction([tracker, self, replace](VlCore::Array const*, VlCore::Variant* result) {
            self->UnregisterItem(AsciiToUTF16("swap"));
            if (replace)
                self->RegisterItem(Constant("swap", 2, true));
            result->setDouble(*tracker->alive ? 1 : 0);  // this item's state, still there
        });
        object->RegisterItem(item);
        // The test gives up its own references, so from here on only the registered item keeps the
        // tracker alive and the flag shows when that item goes.
        item.reset();
        tracker.reset();
        EXPECT_EQ(Eval("o.swap()"), "1");
        EXPECT_FALSE(*alive);  // released once the call ended
        // The second call finds what the first one left: the replacement, which returns 2, or no
        // member at all.
        EXPECT_EQ(Eval("o.swap()"), replace ? "2" : kNoSuchMember);
    }
}

TEST_F(ScriptObjectTest, StandardExceptionsEndWithError20AndUnknownMembersWith56)
{
    boost::intrusive_ptr<Probe> probe(new Probe);
    Publish("probe", probe.get());
    for (char const* kind : {"illegal", "missing", "null", "runtime"}) {
        std::string const call = std::string("probe.fail('") + kind + "')";
        EXPECT_EQ(Eval(call), kBadArguments) << kind;
        // The script yields 'no' if nothing was thrown, so a missing exception can't pass for the
        // expected number.
        EXPECT_EQ(Eval("try { " + call + "; 'no' } catch (e) { e.number }"), "20") << kind;
    }
    probe->UnregisterItem(AsciiToUTF16("label"));
    probe->UnregisterItem(AsciiToUTF16("fail"));
    EXPECT_EQ(Eval("probe.label"), kNoSuchMember);
    EXPECT_EQ(Eval("try { probe.fail('none') } catch (e) { e.number }"), "56");

    // The result the engine gets with each outcome.
    KVR::Engine::ScriptObjectImpl* const partner = probe->GetLiveObj();
    ScriptItem::Ptr failing(new ScriptItem);
    failing->SetAsMethod();
    failing->SetName(AsciiToUTF16("unbound"));  // an item without function
    probe->RegisterItem(failing);
    VlCore::Array arguments;
    // A preset value shows which outcomes write the result: error 56 leaves "kept" in place, while
    // error 20 overwrites it with the message.
    VlCore::Variant result(VlCore::String("kept"));
    VlCore::Error error;
    // The name still resolves to its id after the member was removed, which is why the call can be
    // made and ends with 56.
    EXPECT_EQ(partner->call(IdOf(*probe, "label"), arguments, result, &error), 56);
    EXPECT_EQ(result.getString().encode(), "kept");
    EXPECT_EQ(error.getCode(), 56);
    EXPECT_EQ(partner->call(IdOf(*probe, "unbound"), arguments, result, &error), 20);
    EXPECT_EQ(result.getString().str(), KVR::Engine::kBadArgumentString);
    EXPECT_EQ(result.getString().encode(), "Error - Bad argument list.");
    arguments.push(VlCore::Variant(1.0));
    result.setBool(true);
    // The error pointer may be null. The double 1.0 reaches the int parameter as 1, and the preset
    // true is replaced by the text "1".
    EXPECT_EQ(partner->call(IdOf(*probe, "echoInt"), arguments, result, nullptr), 0);
    EXPECT_EQ(result.getString().encode(), "1");
}

TEST_F(ScriptObjectTest, APropertyReadStartsFromNull)
{
    boost::intrusive_ptr<ScriptObject> object(new ScriptObject);
    ScriptItem::Ptr silent(new ScriptItem);
    silent->SetAsReadOnlyProperty();
    silent->SetName(AsciiToUTF16("silent"));
    // Writes no result, so whatever the reader sees was put there before the function ran.
    silent->SetFunction([](VlCore::Array const*, VlCore::Variant*) {});
    object->RegisterItem(silent);
    Publish("o", object.get());
    EXPECT_EQ(Eval("o.silent === null"), "true");
    // Starts from 1.0, so the null seen afterwards proves that get() cleared the old value.
    VlCore::Variant result(1.0);
    EXPECT_EQ(object->GetLiveObj()->get(IdOf(*object, "silent"), result, nullptr), 0);
    EXPECT_TRUE(result.isNull());
}

TEST_F(ScriptObjectTest, OtherExceptionsBecomeScriptErrorsAndTheEngineGoesOn)
{
    boost::intrusive_ptr<Probe> probe(new Probe);
    Publish("probe", probe.get());
    EXPECT_EQ(Eval("try { probe.fail('int'); 'no' } catch (e) { 'caught' }"), "caught");
    EXPECT_EQ(Eval("probe.label"), "probe");
    VlCore::Array arguments;
    arguments.push(VlCore::Variant(VlCore::String("int")));
    VlCore::Variant result;
    // Called directly, without a script in between, the int leaves call() unchanged; it isn't
    // turned into an error code as the standard exceptions are.
    EXPECT_THROW(probe->GetLiveObj()->call(IdOf(*probe, "fail"), arguments, result, nullptr), int);
}

TEST_F(ScriptObjectTest, ChildrenAreReadOnlyPropertiesOfTheirName)
{
    boost::intrusive_ptr<Probe> parent(new Probe("parent")), first(new Probe("first")), second(new Probe("second"));
    Publish("parent", parent.get());
    parent->RegisterChildObject(u"kid", first);
    EXPECT_EQ(first->GetParent(), parent.get());
    EXPECT_EQ(first->GetName(), u"kid");
    EXPECT_EQ(parent->GetChildObject(u"kid"), first);
    EXPECT_EQ(parent->GetChildObject(u"nobody"), nullptr);
    // The script variable keeps its own handle to the first child, so its validity can be tested
    // after the name has moved on to another.
    EXPECT_EQ(Eval("var held = parent.kid; held.label"), "first");
    std::int32_t const idOfKid = IdOf(*parent, "kid");

    // A second child under the name invalidates and drops the first.
    parent->RegisterChildObject(u"kid", second);
    EXPECT_EQ(Eval("parent.kid.label"), "second");
    EXPECT_EQ(Eval("held.label"), kInvalidObject);
    EXPECT_EQ(first->GetParent(), nullptr);
    // Replacing the child keeps the id of the name, as with plain items.
    EXPECT_EQ(IdOf(*parent, "kid"), idOfKid);

    // The same child registered again stays valid.
    EXPECT_EQ(Eval("var again = parent.kid; again.label"), "second");
    parent->RegisterChildObject(u"kid", second);
    EXPECT_EQ(Eval("again.label"), "second");
    EXPECT_EQ(second->GetParent(), parent.get());

    // Removing the child by name has the same effect as replacing it: script handles become
    // invalid and the parent link is cleared.
    parent->UnregisterChildObject(u"kid");
    EXPECT_EQ(Eval("parent.kid"), kNoSuchMember);
    EXPECT_EQ(Eval("again.label"), kInvalidObject);
    EXPECT_EQ(second->GetParent(), nullptr);
    EXPECT_EQ(parent->GetChildObject(u"kid"), nullptr);

    boost::intrusive_ptr<Probe> third(new Probe("third"));
    parent->RegisterChildObject(u"kid", third);
    EXPECT_EQ(Eval("parent.kid.label"), "third");
    EXPECT_EQ(IdOf(*parent, "kid"), idOfKid);
    parent->RegisterChildObject(u"kid", nullptr);  // a null child only removes the name
    EXPECT_EQ(Eval("parent.kid"), kNoSuchMember);
    EXPECT_EQ(third->GetParent(), nullptr);
}

TEST_F(ScriptObjectTest, UnregisterFromParent)
{
    boost::intrusive_ptr<Probe> parent(new Probe("parent")), orphan(new Probe("orphan"));
    Publish("orphan", orphan.get());
    // Without a parent the call changes nothing, and the object stays valid for scripts.
    orphan->UnregisterFromParent();
    EXPECT_EQ(Eval("orphan.label"), "orphan");

    boost::intrusive_ptr<Probe> child(new Probe("child"));
    parent->RegisterChildObject(u"kid", child);
    Publish("child", child.get());
    child->UnregisterFromParent();
    EXPECT_EQ(parent->GetChildObject(u"kid"), nullptr);
    EXPECT_EQ(child->GetParent(), nullptr);
    EXPECT_EQ(Eval("child.label"), kInvalidObject);

    // The parent may hold the last reference: the object goes during its own call.
    parent->RegisterChildObject(u"kid", new Probe("only"));
    // Read just before the call, so the check counts this one destruction whatever went earlier in
    // the test.
    int const destroyed = Probe::sDestroyed;
    parent->GetChildObject(u"kid").get()->UnregisterFromParent();
    EXPECT_EQ(Probe::sDestroyed, destroyed + 1);
}

TEST_F(ScriptObjectTest, DestroyingAParentDetachesItsChildrenWithoutInvalidatingThem)
{
    boost::intrusive_ptr<Probe> parent(new Probe("parent")), child(new Probe("child"));
    parent->RegisterChildObject(u"kid", child);
    Publish("parent", parent.get());
    EXPECT_EQ(Eval("var kid = parent.kid; kid.label"), "child");
    // Publishing didn't keep the parent alive, so this destroys it. The child survives through the
    // native pointer, and its script handle still works, unlike after an explicit unregister.
    parent.reset();
    EXPECT_EQ(child->GetParent(), nullptr);
    EXPECT_EQ(Eval("kid.label"), "child");
    EXPECT_EQ(Eval("parent.label"), kInvalidObject);
}

// Hands out a new object that nothing native keeps.
class Factory : public ScriptObject {
public:
    Factory()
    {
        RegisterItem(ScriptItem::ConstructMethod(AsciiToUTF16("make"), ValidateIn<UTF16String>(),
            &KVR::Engine::ValidateOut_TransferOwnership, &Factory::Make, this));
    }
    // The returned pointer is the one native reference to the new object, so the object survives
    // the call only because the output converter hands its lifetime to the engine.
    boost::intrusive_ptr<ScriptObject> Make(UTF16String const& label)
    {
        return new Probe(kelcore::utility::UTF16toStdString(label));
    }
};

TEST_F(ScriptObjectTest, AfterTheHandOverTheEngineKeepsTheObject)
{
    VlCore::Variant result;
    boost::intrusive_ptr<ScriptObject> owned(new Probe("owned"));
    // Owns nothing. It may be used after owned.reset() only because the engine's side now keeps
    // the object, and not after result is cleared.
    ScriptObject* const raw = owned.get();
    KVR::Engine::ValidateOut_TransferOwnership(owned, &result);
    raw->GiveLifetimeManagementToVorlangObject();  // a second hand-over changes nothing
    owned.reset();
    EXPECT_TRUE(raw->IsLifetimeGiven());
    EXPECT_EQ(Probe::sDestroyed, 0);
    EXPECT_TRUE(result.isValidObject());
    result.setUndefined();  // the last holder of the partner
    EXPECT_EQ(Probe::sDestroyed, 1);

    KVR::Engine::ValidateOut_TransferOwnership(nullptr, &result);
    EXPECT_TRUE(result.isNull());

    boost::intrusive_ptr<Factory> factory(new Factory);
    Publish("factory", factory.get());
    EXPECT_EQ(Eval("var made = factory.make('made'); made.label"), "made");
    EXPECT_EQ(Eval("made.label + ' again'"), "made again");
    // Still 1: the script variable "made" alone keeps the new object alive across evaluations.
    EXPECT_EQ(Probe::sDestroyed, 1);
    engine->release();  // drops every script value, the partner with them
    // Cleared so that the fixture no longer refers to the engine released above.
    engine = nullptr;
    EXPECT_EQ(Probe::sDestroyed, 2);
}

// A member that waits while the host drops the object, as a refresh of the object tree does.
class Refreshing : public ScriptObject {
public:
    // These are static because the test must read them after the object itself has gone.
    static boost::intrusive_ptr<Refreshing> sHolder;
    static bool sDestroyed;
    static bool sDestroyedDuringWait;

    Refreshing()
    {
        RegisterItem(ScriptItem::ConstructMethod(
            AsciiToUTF16("waitForRefresh"), &ValidateOut<UTF16String>, &Refreshing::WaitForRefresh, this));
    }
    ~Refreshing() override { sDestroyed = true; }

    // Posts a task that drops the holder, then waits, and the wait dispatches that task. The
    // method goes on to read mText, which works only if the running call itself keeps the object
    // alive.
    UTF16String WaitForRefresh()
    {
        host::EventLoop::Instance().Post([] { sHolder.reset(); });
        KVR::UTIL::WaitForTime(100);
        // Copied before returning, to tell an object destroyed during the wait from one destroyed
        // after the call.
        sDestroyedDuringWait = sDestroyed;
        return mText;
    }

private:
    UTF16String mText = u"still here";
};

boost::intrusive_ptr<Refreshing> Refreshing::sHolder;
bool Refreshing::sDestroyed = false;
bool Refreshing::sDestroyedDuringWait = false;

TEST_F(ScriptObjectTest, AMemberFinishesOnItsObjectWhenTheHostDropsItMeanwhile)
{
    // The virtual clock advances as the wait polls, so no real time passes, and the reset drops
    // events left by earlier tests.
    host::HostClock::Instance().UseVirtual(1000);
    host::EventLoop::Instance().Reset();
    Refreshing::sHolder.reset(new Refreshing);
    Publish("refreshing", Refreshing::sHolder.get());
    EXPECT_EQ(Eval("refreshing.waitForRefresh()"), "still here");
    EXPECT_FALSE(Refreshing::sDestroyedDuringWait);
    EXPECT_TRUE(Refreshing::sDestroyed);
    // The global name still exists, but its object has gone, so the call is refused before it
    // reaches the member.
    EXPECT_EQ(Eval("refreshing.waitForRefresh()"), kInvalidObject);
    // The clock is a shared instance, so it has to go back to real time for the tests that follow.
    host::HostClock::Instance().UseReal();
}

}  // namespace
}  // namespace kodtest
