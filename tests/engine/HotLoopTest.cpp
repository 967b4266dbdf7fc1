// Live objects in loops the engine compiles: the members are real properties its inline caches
// call straight into, so invalidation, re-registration and borrowed methods must hold there too.
#include <string>
#include <vector>

#include "KodFixture.h"
#include "Probe.h"
#include "ScriptItem.h"
#include "kelcore/utility/StringConversion.h"

namespace kodtest {
namespace {

using kelcore::utility::AsciiToUTF16;
using KVR::Engine::ScriptItem;
using KVR::Engine::ScriptObject;

constexpr int kHotIterations = 10000;  // enough for the loops to be compiled
// Divides kHotIterations evenly, so a loop over all objects visits each one exactly 10 times and
// the expected sums are exact.
constexpr int kManyObjects = 1000;

enum : std::int32_t { kValue = 1, kLevel = 2, kBump = 3 };

// The ids tie the rows to the branches in Meter::get and Meter::call. level has no branch there,
// so the base class handles it. The row with the null name ends the table.
VlCore::LivePropertyInfo const kMeterRows[] = {
    {"value", kValue, VlCore::kLiveReadOnly, "number"},
    {"level", kLevel, VlCore::kLiveReadWrite, "number"},
    {"bump", kBump, VlCore::kLiveMethod, "number,by:number"},
    {nullptr, 0, 0, nullptr},
};

// A live object whose rows come from a static table.
class Meter : public VlCore::LiveObject {
public:
    explicit Meter(double value = 0) : VlCore::LiveObject("Meter"), mProperties(kMeterRows), mValue(value)
    {
        setPropertyManager(&mProperties);
    }
    // Answers value from mValue and leaves every other id to the base class. The zero passed to
    // setError reports success.
    int get(std::int32_t id, VlCore::Variant& result, VlCore::Error* error) override
    {
        if (id != kValue)
            return VlCore::LiveObject::get(id, result, error);
        result.setDouble(mValue);
        return setError(0, id, error);
    }
    // bump adds its argument and returns the new total, so bump(0) is a call that changes nothing
    // and loops can repeat it freely. It reads args[0] directly and expects one number.
    int call(std::int32_t id, VlCore::Array const& args, VlCore::Variant& result, VlCore::Error* error) override
    {
        if (id != kBump)
            return VlCore::LiveObject::call(id, args, result, error);
        mValue += args[0].getDouble();
        result.setDouble(mValue);
        return setError(0, id, error);
    }

private:
    VlCore::LivePropertyManager mProperties;

public:
    // Public so that a test can see from native code which object a borrowed bump has changed.
    double mValue;
};

// Builds an item whose body ignores the script's arguments and just fills in the result. The body
// is copied into the item's function, so it may outlive the caller's lambda.
ScriptItem::Ptr Item(char const* name, std::function<void(VlCore::Variant*)> body, bool method)
{
    ScriptItem::Ptr item(new ScriptItem);
    if (method)
        item->SetAsMethod();
    else
        item->SetAsReadOnlyProperty();
    item->SetName(AsciiToUTF16(name));
    item->SetFunction([body](VlCore::Array const*, VlCore::Variant* result) { body(result); });
    return item;
}

// The value is captured by copy, so the item answers the same number for as long as it exists.
// Registering another Constant under the same name is how the tests change an answer.
ScriptItem::Ptr Constant(char const* name, double value, bool method = false)
{
    return Item(
        name, [value](VlCore::Variant* result) { result->setDouble(value); }, method);
}

class HotLoopTest : public KodTest {
protected:
    // Runs fn(object, n) once to compile it, then hands back the outcome of a second run.
    std::string RunHot(std::string const& fn, std::string const& object)
    {
        std::string const warm = Eval(fn + "(" + object + ", " + std::to_string(kHotIterations) + ")");
        // rfind with position 0 matches only at the start, so this is a prefix test: a loop that
        // already fails while warming up is reported here and not mistaken for a later refusal.
        EXPECT_EQ(warm.rfind("ERROR", 0), std::string::npos) << fn << ": " << warm;
        return warm;
    }
    // Same call as RunHot but without the check, for runs where an error may be the expected
    // outcome.
    std::string RunAgain(std::string const& fn, std::string const& object)
    {
        return Eval(fn + "(" + object + ", " + std::to_string(kHotIterations) + ")");
    }
};

TEST_F(HotLoopTest, InvalidationBetweenTwoRunsOfACompiledLoopIsRefused)
{
    // One function per kind of access, each used by a single case below, so every loop is compiled
    // for one kind of object. calls passes 0 to keep the meter's value as it is.
    Eval("function reads(o, n) { var s = 0; for (var i = 0; i < n; i++) s += o.value; return s; }"
         "function calls(o, n) { var s = 0; for (var i = 0; i < n; i++) s += o.bump(0); return s; }"
         "function writes(o, n) { for (var i = 0; i < n; i++) o.level = i; return o.level; }"
         "function lengths(o, n) { var s = 0; for (var i = 0; i < n; i++) s += o.label.length; return s; }"
         "function echoes(o, n) { var s = 0; for (var i = 0; i < n; i++) s += o.echoInt(i).length; return s; }");
    struct Case {
        char const* loop;
        bool kod;
    };
    for (Case const c : {Case {"reads", false}, Case {"calls", false}, Case {"writes", false}, Case {"lengths", true},
             Case {"echoes", true}}) {
        SCOPED_TRACE(c.loop);
        boost::intrusive_ptr<Probe> probe(new Probe);
        auto* meter = new Meter(1);
        // The cases marked kod need label and echoInt, which Meter has no rows for, so they run on
        // the live object of a Probe.
        VlCore::LiveObject* live = c.kod ? static_cast<VlCore::LiveObject*>(probe->GetLiveObj()) : meter;
        Publish("target", live);
        // Where the meter was published, the global still holds it. In the kod cases nothing else
        // does, and this lets it go.
        meter->release();
        RunHot(c.loop, "target");
        // The loop has just run to its end on this object, so the next run starts from compiled
        // code and must still notice the change.
        live->invalidate();
        EXPECT_EQ(RunAgain(c.loop, "target"), kInvalidObject);
        // The refusal is not final: the same object works again in the same compiled function.
        live->revalidate();
        EXPECT_EQ(RunAgain(c.loop, "target").rfind("ERROR", 0), std::string::npos);
    }
}

TEST_F(HotLoopTest, WritesToReadOnlyRowsAndMethodsStayRefusedWhenCompiled)
{
    auto* meter = new Meter(3);
    Publish("meter", meter);
    meter->release();
    Eval("function write(o, name, n) { for (var i = 0; i < n; i++) o[name] = i; }"
         "function writeValue(o) { o.value = 1; } function writeBump(o) { o.bump = 1; }");
    // The loop's last write is i = 9999, so level reads back as kHotIterations - 1.
    EXPECT_EQ(Eval("write(meter, 'level', " + std::to_string(kHotIterations) + "); meter.level"),
        std::to_string(kHotIterations - 1));
    for (int i = 0; i < 3; ++i) {  // the refusals are the same on every pass
        EXPECT_EQ(Eval("writeValue(meter)"), "ERROR 33: Property is read-only");
        EXPECT_EQ(Eval("writeBump(meter)"), "ERROR 33: Property is read-only");
    }
    // Both rows came through the refused writes unharmed: bump is still a function and value still
    // 3, which join to "function3".
    EXPECT_EQ(Eval("typeof meter.bump + meter.value"), "function3");
}

TEST_F(HotLoopTest, ARowRegisteredWhileALoopRunsIsSeenFromThen)
{
    boost::intrusive_ptr<ScriptObject> object(new ScriptObject);
    // A plain pointer on purpose: an owning one captured by the swap item would make the object
    // hold a reference to itself through its own item and never be freed.
    ScriptObject* self = object.get();
    object->RegisterItem(Constant("m", 1));
    object->RegisterItem(Item(
        "swap",
        [self](VlCore::Variant* result) {
            self->RegisterItem(Constant("m", 2));           // same kind: the later item answers
            self->RegisterItem(Constant("late", 5));        // a name new to the object
            self->RegisterItem(Constant("kind", 7, true));  // a former property comes back as a method
            result->setNull();
        },
        true));
    object->RegisterItem(Constant("kind", 3));
    Publish("o", object.get());
    // swap runs at the end of pass n / 2 - 1, after that pass has read o.m. With n = 10000, passes
    // 0 to 4999 read 1 and passes 5000 to 9999 read 2, giving 5000 + 10000 = 15000.
    Eval("function sum(o, n) { var s = 0; for (var i = 0; i < n; i++) { s += o.m; if (i == n / 2 - 1) o.swap(); }"
         " return s; }");
    int const half = kHotIterations / 2;
    EXPECT_EQ(EvalNumber("sum(o, " + std::to_string(kHotIterations) + ")"), half * 1 + half * 2);
    // m was registered again with its old kind and keeps its first place, late is appended, and
    // kind moves to the end because it turned from property to method.
    EXPECT_EQ(Eval("[o.m, o.late, o.kind(), Object.keys(o).join()].join(' ')"),
        "2 5 7 m,swap,late,kind");  // a kind registered again goes last
    EXPECT_EQ(Eval("o.kind = 1"), "ERROR 33: Property is read-only");

    object->UnregisterItem(AsciiToUTF16("m"));
    // The first read of o.m already fails, so swap is not reached and cannot bring the row back.
    EXPECT_EQ(Eval("sum(o, 2)"), kNoSuchMember);
}

TEST_F(HotLoopTest, ABorrowedMethodActsOnTheObjectItIsCalledOn)
{
    // The start values lie far apart, so the result tells which meter was changed.
    auto* first = new Meter(1);
    auto* second = new Meter(100);
    Publish("first", first);
    Publish("second", second);
    first->release();
    second->release();
    boost::intrusive_ptr<ScriptObject> kodA(new ScriptObject), kodB(new ScriptObject);
    kodA->RegisterItem(Constant("who", 1, true));
    kodB->RegisterItem(Constant("who", 2, true));
    boost::intrusive_ptr<ScriptObject> other(new ScriptObject);
    // The sole row of this object is a property, where kodA's sole row is a method. Borrowing who
    // for it must not end up at that property.
    other->RegisterItem(Constant("notAMethod", 9));
    Publish("kodA", kodA.get());
    Publish("kodB", kodB.get());
    Publish("other", other.get());
    boost::intrusive_ptr<Probe> probe(new Probe);
    Publish("probe", probe.get());

    // s is assigned, not summed, so the function returns the result of the last call. For second
    // that is 100 plus 10000 bumps of 1, or 10100.
    Eval("function borrow(f, o, n) { var s = 0; for (var i = 0; i < n; i++) s = f.call(o, 1); return s; }");
    EXPECT_EQ(EvalNumber("borrow(first.bump, second, " + std::to_string(kHotIterations) + ")"), 100 + kHotIterations);
    EXPECT_EQ(first->mValue, 1);
    EXPECT_EQ(EvalNumber("borrow(kodA.who, kodB, 10)"), 2);

    // Another kind of object, or none: a script error, never a crash.
    for (char const* call :
        {"first.bump.call(kodA, 1)", "first.bump.call(probe, 1)", "kodA.who.call(first)", "kodA.who.call(other)"})
        EXPECT_EQ(Eval(call), kNoSuchMember) << call;
    // These receivers are no live objects at all and get the invalid object error, unlike the live
    // objects of the wrong kind above.
    for (char const* call : {"first.bump.call({}, 1)", "kodA.who.call(null)", "kodA.who.call(Math)"})
        EXPECT_EQ(Eval(call), kInvalidObject) << call;
}

TEST_F(HotLoopTest, ManyObjectsOfOneClassInOneLoop)
{
    // Plain pointers: once released below, the meters are kept alive by the script array of the
    // same name.
    std::vector<VlCore::LiveObject*> meters;
    // The native side keeps owning these, since a script's hold on the live object does not keep
    // the ScriptObject behind it.
    std::vector<boost::intrusive_ptr<ScriptObject>> kods;
    Eval("var meters = [], kods = [];"
         "function total(a, n) { var s = 0; for (var i = 0; i < n; i++) { var o = a[i % a.length];"
         " s += o.value + o.bump(0); } return s; }");
    for (int i = 0; i < kManyObjects; ++i) {
        auto* meter = new Meter(i);
        meters.push_back(meter);
        Publish("next", meter);
        meter->release();
        kods.emplace_back(new ScriptObject);
        kods.back()->RegisterItem(Constant("value", i));
        kods.back()->RegisterItem(Constant("bump", i, true));
        Publish("nextKod", kods.back().get());
        // Has to come before the next pass, which publishes other objects under the same two
        // names.
        Eval("meters.push(next); kods.push(nextKod)");
    }
    // The values 0 to 999 add up to 499500. Each object gives its value twice per visit, through
    // value and bump, and is visited 10 times, so a pass yields 9990000. bump(0) changes nothing,
    // which is why the second pass yields the same.
    double const sumOfValues = double(kManyObjects) * (kManyObjects - 1) / 2;
    for (char const* array : {"meters", "kods"}) {
        SCOPED_TRACE(array);
        for (int pass = 0; pass < 2; ++pass)
            EXPECT_EQ(EvalNumber(std::string("total(") + array + ", " + std::to_string(kHotIterations) + ")"),
                2 * sumOfValues * kHotIterations / kManyObjects);
    }
    // Now n equals the number of objects, so the loop visits each once and is sure to meet the
    // invalid one in the middle.
    meters[kManyObjects / 2]->invalidate();
    EXPECT_EQ(Eval("total(meters, " + std::to_string(kManyObjects) + ")"), kInvalidObject);
    kods[kManyObjects / 2]->GetLiveObj()->invalidate();
    EXPECT_EQ(Eval("total(kods, " + std::to_string(kManyObjects) + ")"), kInvalidObject);
}

// Names a script stores on an object that publishes no such row: seen by `in` and the listings,
// forgotten again by delete, and kept on the live object where native code looks for them.
TEST_F(HotLoopTest, StoredNamesAreFoundByInAndGoWithDelete)
{
    // Keeps its creation reference until the end of the test, because the native pointer is used
    // throughout.
    auto* meter = new Meter(3);
    Publish("meter", meter);
    boost::intrusive_ptr<ScriptObject> kod(new ScriptObject);
    kod->RegisterItem(Constant("m", 1));
    Publish("kod", kod.get());
    struct Case {
        char const* object;
        VlCore::LiveObject* live;
    };
    for (Case const c : {Case {"meter", meter}, Case {"kod", kod->GetLiveObj()}}) {
        SCOPED_TRACE(c.object);
        std::string const o = c.object;
        EXPECT_EQ(Eval("'stored' in " + o), "false");
        EXPECT_EQ(Eval(o + ".stored = function() { return 4; }; ['stored' in " + o + ", Object.keys(" + o
                      + ").indexOf('stored') >= 0].join()"),
            "true,true");
        EXPECT_TRUE(c.live->canInvoke(VlCore::String("stored")));
        // Array entries are evaluated from left to right, so the delete happens before the other
        // two look for the name.
        EXPECT_EQ(Eval("[delete " + o + ".stored, 'stored' in " + o + ", typeof " + o + ".stored].join()"),
            "true,false,undefined");
        EXPECT_FALSE(c.live->canInvoke(VlCore::String("stored")));
        std::int32_t id = 0;
        // A nonzero code means the lookup failed: the name itself is forgotten, not just its
        // value.
        EXPECT_NE(c.live->getIDForName(VlCore::String("stored"), id), 0);
        // Stored again after the delete, and deleting a name never stored or a row changes nothing.
        EXPECT_EQ(
            Eval(o + ".stored = function() { return 5; }; [delete " + o + ".never, 'stored' in " + o + "].join()"),
            "true,true");
        EXPECT_TRUE(c.live->canInvoke(VlCore::String("stored")));
    }
    // Each pass adds the stored 2, which makes 20000. The loop is hot by then, so the native write
    // that follows must reach a property the engine has already cached.
    EXPECT_EQ(Eval("meter.plain = 2; function readStored(o, n) { var s = 0; for (var i = 0; i < n; i++) s += o.plain;"
                   " return s; } readStored(meter, "
                  + std::to_string(kHotIterations) + ")"),
        std::to_string(2 * kHotIterations));
    meter->putValue(meter->getRuntimeProperties()->findByName("plain")->id, VlCore::Variant(3.0));
    EXPECT_EQ(Eval("meter.plain"), "3");  // native writes are seen through the own property
    // The deleted name reads as undefined, and adding that to 0 gives NaN rather than an error.
    EXPECT_EQ(Eval("delete meter.plain; readStored(meter, 2)"), "NaN");
    // Deleting a published row has no effect, and value still answers 3.
    EXPECT_EQ(Eval("delete meter.value; meter.value"), "3");
    meter->invalidate();
    // stored was put back in the loop above. A name kept by the script is refused on an invalid
    // object just like a row.
    EXPECT_EQ(Eval("meter.stored"), kInvalidObject);
    meter->release();
}

// Objects of one class share their rows until one of them registers or removes a row: that one
// changes alone, in loops already compiled for the shared rows too.
TEST_F(HotLoopTest, AnObjectChangingItsRowsLeavesTheOthersOfItsClassAsTheyWere)
{
    std::vector<boost::intrusive_ptr<ScriptObject>> kods;
    // Both objects register the same names in the same order, so they start out with equal rows.
    for (char const* name : {"a", "b"}) {
        kods.emplace_back(new ScriptObject);
        kods.back()->RegisterItem(Constant("value", 1));
        kods.back()->RegisterItem(Constant("bump", 2, true));
        Publish(name, kods.back().get());
    }
    // One pass adds 1 from value and 2 from bump, so a full run gives 3 * 10000 = 30000.
    Eval("function sum(o, n) { var s = 0; for (var i = 0; i < n; i++) s += o.value + o.bump(); return s; }");
    RunHot("sum", "a");
    RunHot("sum", "b");
    kods[0]->RegisterItem(Constant("late", 5));
    kods[0]->UnregisterItem(AsciiToUTF16("bump"));
    EXPECT_EQ(Eval("['late' in a, a.late].join()"), "true,5");
    EXPECT_EQ(Eval("a.bump()"), "ERROR 56: No such element");  // the row stays, its item is gone
    EXPECT_EQ(Eval("['late' in b, 'bump' in b, b.bump()].join()"), "false,true,2");
    // The loop was compiled while a and b still matched, and a's change must not disturb it for b.
    EXPECT_EQ(RunAgain("sum", "b"), std::to_string(3 * kHotIterations));
    // value is still there, so the single pass gets as far as bump and fails on that.
    EXPECT_EQ(Eval("sum(a, 1)"), "ERROR 56: No such element");
    EXPECT_EQ(Eval("b.bump.call(a)"), "ERROR 56: No such element");  // it acts on a
}

// A realm keeps a bounded number of shared row sets; objects past it get rows of their own and
// behave the same.
TEST_F(HotLoopTest, ObjectsPastTheSharedRowsLimitBehaveTheSame)
{
    constexpr int kDistinctClasses = 1100;  // more row sets than a realm shares
    std::vector<boost::intrusive_ptr<ScriptObject>> kods;
    Eval("var objects = [];");
    for (int i = 0; i < kDistinctClasses; ++i) {
        kods.emplace_back(new ScriptObject);
        // The number in the name makes every object's rows differ from all others. The temporary
        // string lives until the end of the statement, and Item converts the name before that.
        kods.back()->RegisterItem(Constant(("only" + std::to_string(i)).c_str(), i));
        kods.back()->RegisterItem(Constant("value", i));
        kods.back()->RegisterItem(Constant("bump", 1, true));
        Publish("next", kods.back().get());
        Eval("objects.push(next)");
    }
    Eval("function sumAll(a, n) { var s = 0; for (var i = 0; i < n; i++) { var o = a[i % a.length];"
         " s += o.value + o.bump(); } return s; }");
    double const sumOfValues = double(kDistinctClasses) * (kDistinctClasses - 1) / 2;
    // The values 0 to 1099 add up to 604450, and bump adds 1 for each of the 1100 objects, giving
    // 605550.
    EXPECT_EQ(EvalNumber("sumAll(objects, " + std::to_string(kDistinctClasses) + ")"), sumOfValues + kDistinctClasses);
    EXPECT_EQ(Eval("var last = objects[objects.length - 1]; [last.only1099, 'value' in last,"
                   " Object.keys(last).indexOf('bump') >= 0].join()"),
        "1099,true,true");
    EXPECT_EQ(Eval("last.bump = 3"), "ERROR 33: Property is read-only");
    // The first object was made before the limit was reached and the last one after it, so both
    // sides are checked for the same refusal.
    EXPECT_EQ(Eval("objects[0].bump = 3"), "ERROR 33: Property is read-only");
    // Rows can still be added to an object that is past the limit.
    kods.back()->RegisterItem(Constant("late", 7));
    EXPECT_EQ(Eval("last.late"), "7");
    kods.back()->GetLiveObj()->invalidate();
    EXPECT_EQ(Eval("last.value"), kInvalidObject);
}

}  // namespace
}  // namespace kodtest
