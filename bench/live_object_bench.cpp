// A script loop that reads a property and calls a three-argument method of a live object,
// against the same loop over an ordinary object with a plain native function, and over an
// ordinary object whose property is a native getter (the engine's own cost of reading through a
// native, below which no live object can go). The NameAndAdd
// cases read a string property instead and add a KOD object, whose members go through the
// binding engine (items, argument and result converters). The ManyObjects cases run the same
// loop over 1 000 distinct objects of one class (shapes shared or not), the Create cases make
// and collect 100 000 script objects: ordinary ones, ones of a class with a finalizer (as every
// live object's script object has) and live objects.
#include <benchmark/benchmark.h>
#include "DOM/MemberRows.h"
#include "ScriptObject.h"
#include "ScriptObjectImpl.h"
#include "VlCore.h"
#include "VlScript.h"
#include "VlScript/Baseline.h"

namespace {

using namespace VlCore;

// The four-character ids are the keys that get() and call() of Target compare against, so a
// changed id must be changed in both places. A shorter name is padded, as in 'add ' with its
// trailing space. The row with a null name ends the table.
LivePropertyInfo const kRows[] = {
    {"value", 'valu', 0x41, "number"},
    {"name", 'name', 0x41, "string"},
    {"add", 'add ', 0x45, "number,a:number,b:number,c:number"},
    {"make", 'make', 0x45, "Target"},
    {nullptr, 0, 0, nullptr},
};

// A live object whose rows come from one manager for the whole class, so that making one
// costs little more than its script object.
class Item : public LiveObject {
public:
    Item() : LiveObject("Item") { setPropertyManager(&properties()); }

private:
    // The function-local static is built from kRows when the first Item is made and then reused,
    // so the 100 000 items of a Create run don't each build a manager.
    static LivePropertyManager& properties()
    {
        static LivePropertyManager shared(kRows);
        return shared;
    }
};

// Unlike Item, each Target carries a manager of its own, so the objects in the "lives" array share
// the row table but not the manager.
class Target : public LiveObject {
public:
    Target() : LiveObject("Target"), mProperties(kRows) { setPropertyManager(&mProperties); }
    // Answers the two property ids itself and passes any other id to the base class. Error code 0
    // reports success.
    int get(std::int32_t id, Variant& result, Error* error) override
    {
        if (id == 'name') {
            result.setString(mName);
            return setError(0, id, error);
        }
        if (id != 'valu')
            return LiveObject::get(id, result, error);
        result.setDouble(1.0);
        return setError(0, id, error);
    }
    int call(std::int32_t id, Array const& args, Variant& result, Error* error) override
    {
        if (id == 'make')
            return make(result, error);
        if (id != 'add ')
            return LiveObject::call(id, args, result, error);
        // Reads three arguments without looking at the count, so callers must pass all three. The
        // loops call add(i, 2, 3), which gives 9 for i = 4.
        result.setDouble(args[0].getDouble() + args[1].getDouble() + args[2].getDouble());
        return setError(0, id, error);
    }

private:
    int make(Variant& result, Error* error)
    {
        // The result must be given the item before release() drops the reference that came with
        // new. In the other order the item could be gone before it was handed over.
        auto* item = new Item();
        result.setLiveObject(item);
        item->release();
        return setError(0, 'make', error);
    }

    LivePropertyManager mProperties;
    String mName {"target"};
};

// The same members on a KOD object, registered from its row table as the object model's are.
class KodTarget : public KVR::Engine::ScriptObject {
public:
    KodTarget();
    // Returns the string by value, so each read of "name" pays for a copy as well as for the
    // conversion to a script string.
    kelcore::UTF16String GetName() const { return mName; }
    double Add(double a, double b, double c) { return a + b + c; }

private:
    kelcore::UTF16String mName = u"target";
};

// Names are tied to member functions through template arguments, with no ids and no get() or
// call() to keep in step. There is no "value" or "make" here, so only the loops that use name and
// add can run on this object.
KVR::DOM::MemberRow<KodTarget> const kKodRows[] = {
    {u"name", KVR::DOM::Property<&KodTarget::GetName>()},
    {u"add", KVR::DOM::Method<&KodTarget::Add>()},
};

// Defined after the table because the table needs the complete class and the constructor needs the
// table.
KodTarget::KodTarget()
{
    KVR::DOM::RegisterRows(*this, kKodRows);
}

LivePropertyInfo const kGlobalRows[] = {
    {"live", 'live', 0x41, "Target"},
    {"kod", 'kod ', 0x41, nullptr},
    {"lives", 'livs', 0x41, "Array"},
    {"kods", 'kods', 0x41, "Array"},
    {nullptr, 0, 0, nullptr},
};

constexpr int kManyObjects = 1000;

// Lets scripts reach the native objects as the bare global names live, kod, lives and kods. The
// ids in kGlobalRows must match the cases in get().
class Globals : public LiveComponent {
public:
    // Both pointers are stored without taking a reference, so the caller has to keep the two
    // objects alive for as long as a script may read them.
    Globals(Target* target, LiveObject* kod) : mProperties(kGlobalRows), mTarget(target), mKod(kod)
    {
        setPropertyManager(&mProperties);
        for (int i = 0; i < kManyObjects; ++i) {
            auto* live = new Target();
            // An empty slot is pushed first and then filled in place through at(length - 1). As in
            // Target::make, the array has the object before the creator's reference is dropped.
            mLives.push(Variant());
            mLives.at(mLives.length() - 1).setLiveObject(live);
            live->release();
            // mKodObjects holds an owning pointer to each KodTarget, while mKods holds the
            // matching live objects that scripts see. Index i means the same object in both.
            mKodObjects.emplace_back(new KodTarget());
            mKods.push(Variant());
            mKods.at(mKods.length() - 1).setLiveObject(mKodObjects.back()->GetLiveObj());
        }
    }
    int get(LiveObject const& object, std::int32_t id, Variant& result, Error* error) override
    {
        switch (id) {
        case 'live':
            result.setLiveObject(mTarget);
            break;
        case 'kod ':
            result.setLiveObject(mKod);
            break;
        case 'livs':
            result.setArray(mLives);
            break;
        case 'kods':
            result.setArray(mKods);
            break;
        default:
            return LiveComponent::get(object, id, result, error);
        }
        return setError(0, id, error);
    }

private:
    LivePropertyManager mProperties;
    Target* mTarget;
    LiveObject* mKod;
    Array mLives;
    Array mKods;
    std::vector<boost::intrusive_ptr<KodTarget>> mKodObjects;
};

constexpr int kIterations = 10000;
constexpr int kCreations = 100000;

// Owns the engine, the objects under test and one compiled script function per benchmark. The
// functions are made once, so a measured call doesn't include compiling its script.
struct Setup {
    Setup()
    {
        // VlCore comes up before VlScript, and the destructor takes them down in the reverse
        // order.
        InitTerm::init();
        VlScript::InitTerm::init();
        engine = VlScript::Engine::createEngine(0x10000);
        target = new Target();
        kod.reset(new KodTarget());
        auto* globals = new Globals(target, kod->GetLiveObj());
        engine->getLiveAPI()->getGlobal()->addComponent(globals);
        globals->release();
        // Both names must exist before the scripts below run, as some of them use plain at once,
        // for example to set plain.name.
        VlScript::defineBaselineObject(engine, "plain");
        VlScript::defineNativeAccessorObject(engine, "accessors");
        // With the live object, value is 1 and add gives i + 5, so n = 3 returns 6 + 7 + 8 = 21.
        engine->evaluate(String("function loop(o, n) { var s = 0; for (var i = 0; i < n; i++) { s += o.value; "
                                "s += o.add(i, 2, 3); } return s; }"));
        // The parentheses make the text an expression whose value is the function, which
        // kEvalResult stores in the Variant. The global is read once per call and passed on as o,
        // so looking it up isn't part of each step.
        engine->evaluate(String("(function(n) { return loop(live, n); })"), &liveLoop, VlScript::kEvalResult);
        engine->evaluate(String("(function(n) { return loop(accessors, n); })"), &accessorLoop, VlScript::kEvalResult);
        engine->evaluate(String("(function(n) { return loop(plain, n); })"), &plainLoop, VlScript::kEvalResult);
        // The plain object gets the same six-letter name as the native ones, so the string work is
        // equal. For n = 3 each side returns 11 + 12 + 13 = 36.
        engine->evaluate(
            String("plain.name = 'target'; function nameLoop(o, n) { var s = 0; "
                   "for (var i = 0; i < n; i++) { s += o.name.length; s += o.add(i, 2, 3); } return s; }"));
        engine->evaluate(String("(function(n) { return nameLoop(plain, n); })"), &plainNameLoop, VlScript::kEvalResult);
        engine->evaluate(String("(function(n) { return nameLoop(live, n); })"), &liveNameLoop, VlScript::kEvalResult);
        engine->evaluate(String("(function(n) { return nameLoop(kod, n); })"), &kodNameLoop, VlScript::kEvalResult);
        // plains is made as long as lives, so i % a.length visits 1 000 objects in turn, each ten
        // times in 10 000 steps. liveItems and kodItems keep the arrays in script variables, so
        // the loops don't go back to Globals::get for them.
        engine->evaluate(
            String("var plains = []; for (var i = 0; i < lives.length; i++) "
                   "plains.push({value: 1, name: 'target', add: plain.add}); var liveItems = lives; "
                   "var kodItems = kods; function manyLoop(a, n) { var s = 0; for (var i = 0; i < n; i++) {"
                   " var o = a[i % a.length]; s += o.name.length; s += o.add(i, 2, 3); } return s; }"));
        engine->evaluate(
            String("(function(n) { return manyLoop(plains, n); })"), &plainManyLoop, VlScript::kEvalResult);
        engine->evaluate(
            String("(function(n) { return manyLoop(liveItems, n); })"), &liveManyLoop, VlScript::kEvalResult);
        engine->evaluate(
            String("(function(n) { return manyLoop(kodItems, n); })"), &kodManyLoop, VlScript::kEvalResult);
        // Each object made is dropped at once and only counted, so nearly all of them are garbage
        // by the time the loop returns.
        engine->evaluate(String("function createLoop(o, n) { var s = 0; for (var i = 0; i < n; i++) {"
                                " if (o.make()) s++; } return s; }"));
        engine->evaluate(
            String("(function(n) { return createLoop(plain, n); })"), &plainCreateLoop, VlScript::kEvalResult);
        engine->evaluate(
            String("(function(n) { return createLoop(live, n); })"), &liveCreateLoop, VlScript::kEvalResult);
        engine->evaluate(
            String("(function(n) { return createLoop(accessors, n); })"), &finalizedCreateLoop, VlScript::kEvalResult);
    }
    // The Variants hold script functions and must be emptied while the engine still exists. Left
    // to their own destructors, they would be cleared after this body, when VlScript is already
    // down.
    ~Setup()
    {
        liveLoop.setUndefined();
        accessorLoop.setUndefined();
        plainLoop.setUndefined();
        plainNameLoop.setUndefined();
        liveNameLoop.setUndefined();
        kodNameLoop.setUndefined();
        for (auto* loop :
            {&plainManyLoop, &liveManyLoop, &kodManyLoop, &plainCreateLoop, &liveCreateLoop, &finalizedCreateLoop})
            loop->setUndefined();
        VlScript::InitTerm::exit();
        InitTerm::exit();
        // Globals keeps plain pointers to these two, so they are given up only after the script
        // side has been shut down.
        target->release();
        kod.reset();
    }
    VlScript::Engine* engine = nullptr;
    Target* target = nullptr;
    boost::intrusive_ptr<KodTarget> kod;
    Variant accessorLoop, liveLoop, plainLoop, plainNameLoop, liveNameLoop, kodNameLoop;
    Variant plainManyLoop, liveManyLoop, kodManyLoop, plainCreateLoop, liveCreateLoop, finalizedCreateLoop;
};

// Built on the first call. The benchmarks call it while preparing the arguments of run(), so the
// cost of building it falls outside the timed loop.
Setup& setup()
{
    static Setup s;
    return s;
}

// Times one script call per benchmark iteration. The script does the inner repetition itself, so
// the cost of entering the engine is spread over many steps.
void run(benchmark::State& state, Variant const& loop, int iterations = kIterations, bool collect = false)
{
    Array args;
    args.push(Variant(double(iterations)));
    for (auto _ : state) {
        Variant result;
        setup().engine->callFunction(loop, args, &result);
        benchmark::DoNotOptimize(result);
        // The collection is inside the timed region on purpose: the Create cases measure making
        // and freeing together. The result is only a number and keeps none of the objects alive.
        if (collect)
            VlScript::collectGarbage();
    }
    // Counts script steps rather than calls: 50 calls of 10 000 steps are 500 000 items.
    state.SetItemsProcessed(state.iterations() * iterations);
}

void BM_PlainNativeObject(benchmark::State& state)
{
    run(state, setup().plainLoop);
}
void BM_NativeAccessorObject(benchmark::State& state)
{
    run(state, setup().accessorLoop);
}
void BM_LiveObject(benchmark::State& state)
{
    run(state, setup().liveLoop);
}
void BM_NameAndAdd_PlainNativeObject(benchmark::State& state)
{
    run(state, setup().plainNameLoop);
}
void BM_NameAndAdd_LiveObject(benchmark::State& state)
{
    run(state, setup().liveNameLoop);
}
void BM_NameAndAdd_KodObject(benchmark::State& state)
{
    run(state, setup().kodNameLoop);
}
void BM_ManyObjects_PlainNativeObject(benchmark::State& state)
{
    run(state, setup().plainManyLoop);
}
void BM_ManyObjects_LiveObject(benchmark::State& state)
{
    run(state, setup().liveManyLoop);
}
void BM_ManyObjects_KodObject(benchmark::State& state)
{
    run(state, setup().kodManyLoop);
}
void BM_CreateAndCollect_PlainObject(benchmark::State& state)
{
    run(state, setup().plainCreateLoop, kCreations, true);
}
// Uses make() of the accessors object, which separates the cost of a finalizer from the rest of
// what a live object costs.
void BM_CreateAndCollect_FinalizedObject(benchmark::State& state)
{
    run(state, setup().finalizedCreateLoop, kCreations, true);
}
void BM_CreateAndCollect_LiveObject(benchmark::State& state)
{
    run(state, setup().liveCreateLoop, kCreations, true);
}

}  // namespace

BENCHMARK(BM_PlainNativeObject)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NativeAccessorObject)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LiveObject)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NameAndAdd_PlainNativeObject)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NameAndAdd_LiveObject)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NameAndAdd_KodObject)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ManyObjects_PlainNativeObject)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ManyObjects_LiveObject)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ManyObjects_KodObject)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CreateAndCollect_PlainObject)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CreateAndCollect_FinalizedObject)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CreateAndCollect_LiveObject)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
