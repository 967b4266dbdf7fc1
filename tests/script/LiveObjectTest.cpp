/*
 * Runs short scripts against a native object and compares the text they yield, reading the native
 * fields directly where script and object must agree. A component on the engine's global object
 * hands every script the same counter, so state written by one evaluation is seen by the next
 * within a test. Property and method ids from the tables select the branches in the native
 * overrides, and what those do not handle goes to the base class. Later tests cover the object's
 * lifetime: invalidation, construction by scripts, collection, and stopping a script from inside a
 * native call.
 */
#include "EngineFixture.h"
#include "VlScript/Baseline.h"
#include <stdexcept>
#include <string>

using namespace VlCore;

namespace {

// The ids tie table rows to the switches below, so both sides must use the same constant. 'add '
// is padded with a space to fill four characters.
enum : std::int32_t {
    kValue = 'valu',
    kLabel = 'labl',
    kAdd = 'add ',
    kFail = 'fail',
    kThrow = 'thro',
    kHidden = 'hide',
    kStop = 'stop'
};

// Row order matters: the enumeration test expects Object.keys to return the visible names in this
// sequence. The row with the null name ends the table.
LivePropertyInfo const kCounterProperties[] = {
    {"value", kValue, 0x41, "number"},
    {"label", kLabel, 0x42, "string"},
    {"add", kAdd, 0x45, "number,a:number,b:number,c:number"},
    {"fail", kFail, 0x45, "undefined,code:number"},
    {"throwing", kThrow, 0x45, "undefined"},
    {"hidden", kHidden, 0xC1, "number"},
    {"stopScript", kStop, 0xC5, "undefined"},
    {nullptr, 0, 0, nullptr},
};

// A live object with a small property table, as native classes publish them.
class Counter : public LiveObject {
public:
    // The manager is a member, so it is constructed before the body passes its address on. The
    // name "Counter" is also the one under which the factory test looks the class up.
    Counter() : LiveObject("Counter"), mProperties(kCounterProperties) { setPropertyManager(&mProperties); }
    // The count is static and grows across tests, so a test has to compare it with a value it took
    // beforehand.
    ~Counter() override { ++sDestroyed; }

    // Reads the fields afresh on each call, so a change made natively shows up in the next script
    // read. Method ids such as kAdd have no case here and go to the base class.
    int get(std::int32_t id, Variant& result, Error* error) override
    {
        switch (id) {
        case kValue:
            result.setDouble(mValue);
            return setError(0, id, error);
        case kLabel:
            result.setString(mLabel);
            return setError(0, id, error);
        case kHidden:
            result.setDouble(7);
            return setError(0, id, error);
        default:
            return LiveObject::get(id, result, error);
        }
    }
    // Label is the one id stored here. The value has no branch, so it changes through add,
    // initialize or a direct native write.
    int put(std::int32_t id, Variant const& value, Error* error) override
    {
        if (id == kLabel) {
            mLabel = value.getString();
            return setError(0, id, error);
        }
        return LiveObject::put(id, value, error);
    }
    int call(std::int32_t id, Array const& args, Variant& result, Error* error) override
    {
        switch (id) {
        case kAdd:
            // Adds to a running total and returns the new total: from 0, add(1, 2, 3) gives 6;
            // from 5, add(1, 1, 1) gives 8. Callers must pass three arguments.
            mValue += args[0].getDouble() + args[1].getDouble() + args[2].getDouble();
            result.setDouble(mValue);
            return setError(0, id, error);
        case kFail:
            // The script's argument becomes the outcome code. Zero means success, so fail(0) lets
            // the script run on, while fail(20) surfaces as error 20.
            return setError(args[0].getInteger(), id, error);
        case kThrow:
            throw std::runtime_error("native failure");
        case kStop:
            // A script is running whenever this call is reached, which is what gives getCurrent an
            // engine. The call itself still reports success; the evaluation around it is what ends
            // with kErrStopped.
            VlScript::Engine::getCurrent()->stop();
            return setError(0, id, error);
        default:
            return LiveObject::call(id, args, result, error);
        }
    }
    // Gives a fresh object with value 0 and an empty label, not a copy of this one's state. The
    // caller receives the new reference.
    LiveObject* clone() override { return new Counter(); }
    // Receives the constructor arguments of a script: new Counter(5) starts at 5, and without
    // arguments the value stays 0.
    int initialize(Array const& args, Error*) override
    {
        if (args.length() > 0)
            mValue = args[0].getDouble();
        return 0;
    }

    static int sDestroyed;
    double mValue = 0;
    String mLabel;

private:
    LivePropertyManager mProperties;
};

int Counter::sDestroyed = 0;

LivePropertyInfo const kGlobalsTable[] = {
    {"counter", 'cntr', 0x10001, "Counter"},
    {"twice", 'twic', 0x10005, nullptr},
    {nullptr, 0, 0, nullptr},
};

// Supplies the global "counter" and the global function "twice".
class Globals : public LiveComponent {
public:
    // The counter is borrowed: no reference is taken here or given back, so the creator must keep
    // it alive for as long as scripts can reach this component.
    explicit Globals(Counter* counter) : mProperties(kGlobalsTable), mCounter(counter)
    {
        setPropertyManager(&mProperties);
    }
    int get(LiveObject const& object, std::int32_t id, Variant& result, Error* error) override
    {
        // Ids of the two globals are written as literals here and in the table, and must be
        // changed together.
        if (id == 'cntr') {
            result.setLiveObject(mCounter);
            return setError(0, id, error);
        }
        return LiveComponent::get(object, id, result, error);
    }
    int call(LiveObject& object, std::int32_t id, Array const& args, Variant& result, Error* error) override
    {
        if (id == 'twic') {
            result.setDouble(args[0].getDouble() * 2);
            return setError(0, id, error);
        }
        return LiveComponent::call(object, id, args, result, error);
    }

private:
    LivePropertyManager mProperties;
    Counter* mCounter;
};

class LiveObjectTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        counter = new Counter();
        auto* globals = new Globals(counter);
        engine->getLiveAPI()->getGlobal()->addComponent(globals);
        // Gives up the creating reference; from here on the global object keeps the component.
        globals->release();
    }
    void TearDown() override
    {
        // The engine goes first, because its global component still points at the counter until
        // then.
        EngineTest::TearDown();
        counter->release();
    }
    Counter* counter = nullptr;
};

}  // namespace

TEST_F(LiveObjectTest, ReadsWritesAndCallsReachTheObject)
{
    // The expectations build on each other: the value is 0, add makes it 6, and the next read must
    // still see 6.
    EXPECT_EQ(eval("counter.value"), "0");
    EXPECT_EQ(eval("counter.add(1, 2, 3)"), "6");
    EXPECT_EQ(eval("counter.value"), "6");
    EXPECT_EQ(eval("counter.label = 'hi'; counter.label"), "hi");
    EXPECT_EQ(counter->mLabel.encode(), "hi");
    // Each read fills a new result from the same native pointer, yet both must arrive as one
    // script object for strict equality to hold.
    EXPECT_EQ(eval("counter === counter"), "true");
    EXPECT_EQ(eval("twice(21)"), "42");
    EXPECT_EQ(eval("typeof counter.add"), "function");
}

TEST_F(LiveObjectTest, RefusedWriteToReadOnlyRow)
{
    EXPECT_EQ(eval("counter.value = 5"), "ERROR 33: Property is read-only");
    EXPECT_EQ(eval("counter.add = 5"), "ERROR 33: Property is read-only");
    // The refused write must not have reached the native field either.
    EXPECT_EQ(counter->mValue, 0);
}

TEST_F(LiveObjectTest, OutcomeCodesArriveAsScriptErrorsWithThatNumber)
{
    EXPECT_EQ(eval("counter.fail(0); 'ok'"), "ok");
    // Each code is checked twice: caught, where the number is on the exception, and uncaught,
    // where it leads the error text.
    for (int code : {20, 56}) {
        std::string script = "try { counter.fail(" + std::to_string(code) + "); 'no' } catch (e) { e.number }";
        EXPECT_EQ(eval(script.c_str()), std::to_string(code));
        script = "counter.fail(" + std::to_string(code) + ")";
        // rfind with position 0 can match only at the start, so this tests the prefix and leaves
        // the wording after the number open.
        EXPECT_EQ(eval(script.c_str()).rfind("ERROR " + std::to_string(code), 0), 0u);
    }
    EXPECT_EQ(eval("try { counter.fail(20) } catch (e) { e instanceof Error }"), "true");
}

TEST_F(LiveObjectTest, NativeExceptionBecomesScriptError)
{
    EXPECT_EQ(eval("try { counter.throwing() } catch (e) { e.message }"), "native failure");
}

TEST_F(LiveObjectTest, InvalidatedObjectRefusesEveryUse)
{
    // The script takes its reference while the object is valid, so the refusals below concern a
    // value it already holds.
    eval("var held = counter");
    counter->invalidate();
    for (char const* use : {"held.value", "held.add(1,2,3)", "held.label = 'x'"})
        EXPECT_EQ(eval(use), "ERROR 40: Object is invalid") << use;
    Variant v;
    v.setLiveObject(counter);
    EXPECT_FALSE(v.isValidObject());
    counter->revalidate();
    // The variant was not set again: its answer follows the current state of the object it refers
    // to.
    EXPECT_TRUE(v.isValidObject());
}

TEST_F(LiveObjectTest, ScriptStoredFunctionsCanBeInvoked)
{
    EXPECT_FALSE(counter->canInvoke(String("hook")));
    // The name hook is in no table row; the function is stored on the object by the script and
    // found again by name from native code.
    eval("counter.hook = function(a, b) { return this.value + a + b; }");
    ASSERT_TRUE(counter->canInvoke(String("hook")));
    // Set natively so that the call proves "this" is the counter: 10 + 1 + 2 = 13.
    counter->mValue = 10;
    Array args;
    args.push(Variant(1.0));
    args.push(Variant(2.0));
    Variant result;
    EXPECT_EQ(counter->invoke(String("hook"), args, result, nullptr), 0);
    EXPECT_EQ(result.getDouble(), 13);

    eval("counter.hook = function() { throw new Error('inside'); }");
    Error error;
    // A function that throws makes invoke return 1 and puts the text into the error passed in.
    EXPECT_EQ(counter->invoke(String("hook"), args, result, &error), 1);
    EXPECT_EQ(error.getText().encode(), "Error: inside");
    EXPECT_EQ(eval("counter.plain = 3; counter.plain"), "3");
    // A stored number reads back like a property but does not count as invokable.
    EXPECT_FALSE(counter->canInvoke(String("plain")));
}

TEST_F(LiveObjectTest, EnumerationListsVisibleRows)
{
    EXPECT_EQ(eval("Object.keys(counter).join(',')"), "value,label,add,fail,throwing");
    // Being left out of the enumeration does not block access by name.
    EXPECT_EQ(eval("counter.hidden"), "7");
}

TEST_F(LiveObjectTest, RegisteredClassesCanBeConstructed)
{
    auto* classObject = new Counter();
    // The registered instance stands for the class, and the registry keeps it after the release
    // below: getFactory must return this same pointer.
    LiveObject::addFactory(classObject);
    classObject->release();
    EXPECT_EQ(eval("var c = new Counter(5); c.add(1, 1, 1)"), "8");
    EXPECT_EQ(eval("typeof Counter"), "function");
    EXPECT_EQ(LiveObject::getFactory(String("Counter")), classObject);
    // Both steps come before the checks: engines drop the class name, then the registry drops the
    // class object.
    VlScript::Engine::invalidateClassAll(String("Counter"));
    LiveObject::removeFactory(String("Counter"));
    EXPECT_EQ(eval("typeof Counter"), "undefined");
    EXPECT_EQ(LiveObject::getFactory(String("Counter")), nullptr);
}

TEST_F(LiveObjectTest, WrappersHoldTheirObjectUntilCollected)
{
    auto* temp = new Counter();
    // Taken while the object is alive, so the difference at the end counts this object alone; the
    // fixture's counter is still held then.
    int before = Counter::sDestroyed;
    {
        Variant holder;
        holder.setLiveObject(temp);
        // From here the object lives through the variant, and later through the script variable.
        temp->release();
        eval("var keep = null");
        Array args;
        args.push(holder);
        Variant fn, result;
        // The parentheses make the text an expression, so its result is the function itself, ready
        // to be called with the object.
        engine->evaluate(String("(function(o) { keep = o; })"), &fn, VlScript::kEvalResult);
        engine->callFunction(fn, args, &result);
    }
    // The native holders have left scope, so only the script variable keep can be holding the
    // object.
    EXPECT_EQ(Counter::sDestroyed, before);
    eval("keep = null");
    engine->release();  // collects: the last wrapper goes and releases the object
    // Cleared so that TearDown does not find a pointer to the released engine.
    engine = nullptr;
    EXPECT_EQ(Counter::sDestroyed, before + 1);
}

// Texts reach scripts through a small cache: a text seen once is a new string, one that comes
// again is kept and answered from the cache. Whichever way, and across collections that must
// keep the cached ones alive, a script reads the text it was given.
TEST_F(LiveObjectTest, TextsArriveWholeWhetherSeenOnceOrAgainAndAcrossCollections)
{
    std::string const longText(65, 'x');  // past the longest text the cache keeps
    // "Motion" is listed twice, so it already repeats within the first pass; the other texts
    // repeat from the second pass on.
    char const* const texts[] = {"", "a", "Motion", "254016000000", "-9223372036854775808", longText.c_str(),
        "\u00e9t\u00e9", "Motion"};
    for (int pass = 0; pass < 3; ++pass) {
        for (char const* text : texts) {
            eval((std::string("counter.label = '") + text + "'").c_str());
            // The expected text is a literal taken through the engine too, so both sides undergo
            // the same conversion.
            std::string const expected = eval((std::string("'") + text + "'").c_str());
            EXPECT_EQ(eval("counter.label"), expected) << pass;
            EXPECT_EQ(eval("counter.label === counter.label"), "true") << pass;
        }
        VlScript::collectGarbage();
    }
    // Many distinct texts fall on the same slots and push each other out.
    EXPECT_EQ(eval("var same = true; for (var i = 0; i < 5000; i++) { counter.label = 't' + i;"
                   " same = same && counter.label === 't' + i && counter.label === 't' + i; } same"),
        "true");
}

TEST_F(LiveObjectTest, StopEndsTheRunningScriptOnly)
{
    // Without the stop this loop would never return.
    int code = engine->evaluate(String("var n = 0; counter.stopScript(); while (true) { n++; }"));
    EXPECT_EQ(code, kErrStopped);
    EXPECT_FALSE(engine->succeeded());
    engine->clearError();
    // The variable outlives the stopped script, and a count above 0 shows the loop had started
    // before the stop took hold.
    EXPECT_EQ(eval("n > 0"), "true");
    EXPECT_EQ(eval("'next script runs'"), "next script runs");
}
