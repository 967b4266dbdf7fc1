// A script loop that reads a property and calls a three-argument method of a live object,
// against the same loop over an ordinary object with a plain native function.
#include <benchmark/benchmark.h>
#include "VlCore.h"
#include "VlScript.h"
#include "VlScript/Baseline.h"

namespace {

using namespace VlCore;

LivePropertyInfo const kRows[] = {
    {"value", 'valu', 0x41, "number"},
    {"add", 'add ', 0x45, "number,a:number,b:number,c:number"},
    {nullptr, 0, 0, nullptr},
};

class Target : public LiveObject {
public:
    Target() : LiveObject("Target"), mProperties(kRows) { setPropertyManager(&mProperties); }
    int get(std::int32_t id, Variant& result, Error* error) override
    {
        if (id != 'valu')
            return LiveObject::get(id, result, error);
        result.setDouble(1.0);
        return setError(0, id, error);
    }
    int call(std::int32_t id, Array const& args, Variant& result, Error* error) override
    {
        if (id != 'add ')
            return LiveObject::call(id, args, result, error);
        result.setDouble(args[0].getDouble() + args[1].getDouble() + args[2].getDouble());
        return setError(0, id, error);
    }

private:
    LivePropertyManager mProperties;
};

LivePropertyInfo const kGlobalRows[] = {{"live", 'live', 0x41, "Target"}, {nullptr, 0, 0, nullptr}};

class Globals : public LiveComponent {
public:
    explicit Globals(Target* target) : mProperties(kGlobalRows), mTarget(target) { setPropertyManager(&mProperties); }
    int get(LiveObject const& object, std::int32_t id, Variant& result, Error* error) override
    {
        if (id != 'live')
            return LiveComponent::get(object, id, result, error);
        result.setLiveObject(mTarget);
        return setError(0, id, error);
    }

private:
    LivePropertyManager mProperties;
    Target* mTarget;
};

constexpr int kIterations = 10000;

struct Setup {
    Setup()
    {
        InitTerm::init();
        VlScript::InitTerm::init();
        engine = VlScript::Engine::createEngine(0x10000);
        target = new Target();
        auto* globals = new Globals(target);
        engine->getLiveAPI()->getGlobal()->addComponent(globals);
        globals->release();
        VlScript::defineBaselineObject(engine, "plain");
        engine->evaluate(String("function loop(o, n) { var s = 0; for (var i = 0; i < n; i++) { s += o.value; "
                                "s += o.add(i, 2, 3); } return s; }"));
        engine->evaluate(String("(function(n) { return loop(live, n); })"), &liveLoop, VlScript::kEvalResult);
        engine->evaluate(String("(function(n) { return loop(plain, n); })"), &plainLoop, VlScript::kEvalResult);
    }
    ~Setup()
    {
        liveLoop.setUndefined();
        plainLoop.setUndefined();
        VlScript::InitTerm::exit();
        InitTerm::exit();
        target->release();
    }
    VlScript::Engine* engine = nullptr;
    Target* target = nullptr;
    Variant liveLoop, plainLoop;
};

Setup& setup()
{
    static Setup s;
    return s;
}

void run(benchmark::State& state, Variant const& loop)
{
    Array args;
    args.push(Variant(double(kIterations)));
    for (auto _ : state) {
        Variant result;
        setup().engine->callFunction(loop, args, &result);
        benchmark::DoNotOptimize(result);
    }
    state.SetItemsProcessed(state.iterations() * kIterations);
}

void BM_PlainNativeObject(benchmark::State& state) { run(state, setup().plainLoop); }
void BM_LiveObject(benchmark::State& state) { run(state, setup().liveLoop); }

} // namespace

BENCHMARK(BM_PlainNativeObject)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LiveObject)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
