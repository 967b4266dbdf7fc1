/*
 * Exercises the engine through its native interface: state kept between evaluations, error
 * reports, separate named engines, conversion of text, numbers and arrays, and pending jobs. Most
 * tests use the engine of the fixture and read results as text. The lifetime and heap tests start
 * and stop the core themselves, because what they check happens across a shutdown or depends on
 * the environment at startup.
 */
#include "EngineFixture.h"

using VlCore::String;
using VlScript::Engine;

TEST_F(EngineTest, EvaluatesAndKeepsState)
{
    EXPECT_EQ(eval("var x = 20; x + 22"), "42");
    // Reads the x that the previous evaluation declared: 20 * 2 = 40.
    EXPECT_EQ(eval("x * 2"), "40");
    EXPECT_EQ(eval("'a' + 'b'"), "ab");
    EXPECT_TRUE(engine->succeeded());
}

TEST_F(EngineTest, SyntaxErrorHasFullTextWithLine)
{
    int code = engine->evaluate(String("var a = 1;\nvar b = ;\n"), nullptr, 0, String("broken.js"));
    EXPECT_NE(code, 0);
    EXPECT_FALSE(engine->succeeded());
    std::string full = engine->getLastError().getFullText().encode();
    EXPECT_NE(full.find("Line: 2"), std::string::npos) << full;
    EXPECT_NE(full.find("broken.js"), std::string::npos) << full;
    EXPECT_EQ(engine->getLastError().getLine(), 2);
    // Clearing resets both views of the failure, the success flag and the stored error.
    engine->clearError();
    EXPECT_TRUE(engine->succeeded());
    EXPECT_FALSE(engine->getLastError().isError());
}

TEST_F(EngineTest, ThrownValuesBecomeErrors)
{
    // Without a number of its own an error reports code 1 and keeps the "Error: " prefix. With
    // number set to 77 that becomes the code, and the text is the bare message.
    EXPECT_EQ(eval("throw new Error('boom')"), "ERROR 1: Error: boom");
    EXPECT_EQ(eval("var e = new Error('coded'); e.number = 77; throw e"), "ERROR 77: coded");
    EXPECT_EQ(eval("1"), "1");
}

TEST_F(EngineTest, NamedEnginesAreSeparate)
{
    Engine* second = Engine::createEngine(0x10000);
    second->setName(String("second"));
    EXPECT_EQ(Engine::findEngine(String("main")), engine);
    EXPECT_EQ(Engine::findEngine(String("second")), second);
    EXPECT_EQ(Engine::findEngine(String("none")), nullptr);
    // The count includes the fixture's engine, so it is 2 here and 1 again once the second is
    // released.
    EXPECT_EQ(Engine::getAll().size(), 2u);
    EXPECT_NE(engine->getID(), second->getID());

    eval("var shared = 1");
    VlCore::Variant result;
    // typeof yields "undefined" for an undeclared name instead of throwing, so this shows that the
    // variable of the first engine did not leak across.
    second->evaluate(String("typeof shared"), &result, VlScript::kEvalResult);
    EXPECT_EQ(result.toString().encode(), "undefined");
    second->release();
    EXPECT_EQ(Engine::getAll().size(), 1u);
}

TEST_F(EngineTest, Utf16RoundTripOfNonAsciiText)
{
    // Latin, Greek, CJK and a character outside the basic plane (a surrogate pair).
    std::u16string text = u"Gr\u00fc\u00dfe \u03a9 \u65e5\u672c \U0001F600";
    VlCore::Variant in;
    in.setString(String(text));
    // Encodes to bytes and builds a string from them again; a broken surrogate pair would not
    // compare equal.
    EXPECT_EQ(String(in.getString().encode()).str(), text);

    VlCore::Variant result;
    std::u16string script = u"'" + text + u"'.length";
    engine->evaluate(String(script), &result, VlScript::kEvalResult);
    // Script length counts UTF-16 units, as u16string::size does, so the last character counts as
    // two on both sides.
    EXPECT_EQ(result.getInteger(), int(text.size()));
    engine->evaluate(String(u"'" + text + u"'"), &result, VlScript::kEvalResult);
    EXPECT_EQ(result.getString().str(), text);
}

TEST_F(EngineTest, CurrentEngineOnlyWhileRunning)
{
    EXPECT_EQ(Engine::getCurrent(), nullptr);
}

TEST_F(EngineTest, ScriptArrayConversionTakesAtMostMax)
{
    VlCore::Variant array;
    // The array is longer than the limit asked for below, so the conversion has to cut it: 1000 of
    // 1500 elements, the last being index 999.
    engine->evaluate(String("var a = []; for (var i = 0; i < 1500; i++) a.push(i); a"), &array, VlScript::kEvalResult);
    ASSERT_EQ(array.getType(), VlCore::Variant::kScriptObject);
    EXPECT_EQ(array.doToString(10).encode(), "Array");
    VlCore::Array out;
    ASSERT_TRUE(engine->toArray(array, out, 0, 1000));
    EXPECT_EQ(out.length(), 1000u);
    EXPECT_EQ(out[999].getInteger(), 999);
}

TEST(VariantTest, IntegerConversionWrapsLikeScripts)
{
    // The fraction is dropped towards zero, then the number wraps modulo 2^32 into the signed
    // range: 4294967295 becomes -1, 4294967296 becomes 0, and 2147483648 becomes the lowest value.
    // That one is written as -2147483647 - 1 because 2147483648 does not fit an int literal.
    struct Case {
        double in;
        std::int32_t out;
    } const cases[] = {
        {42.9, 42},
        {-1.5, -1},
        {4294967295.0, -1},
        {4294967296.0, 0},
        {2147483648.0, -2147483647 - 1},
    };
    for (auto const& c : cases) {
        VlCore::Variant v;
        v.setDouble(c.in);
        EXPECT_EQ(v.getInteger(), c.out) << c.in;
    }
    VlCore::Variant u;
    // The unsigned argument must keep its magnitude, so the double is 4294967295 and not -1.
    u.setInteger(std::uint32_t(-1));
    EXPECT_EQ(u.getDouble(), 4294967295.0);
}

TEST_F(EngineTest, IdleRunsPendingJobs)
{
    // The callback is queued, and neither the rest of the script nor the return from the
    // evaluation runs it; idle does.
    EXPECT_EQ(eval("var done = false; Promise.resolve().then(function() { done = true; }); done"), "false");
    engine->idle();
    EXPECT_EQ(eval("done"), "true");
}

TEST(ScriptCoreLifetime, ValuesOutliveTheCoreAndItRestarts)
{
    ASSERT_TRUE(VlCore::InitTerm::init());
    Engine* engine = Engine::createEngine(0x10000);
    auto* object = new VlCore::LiveObject("Thing");
    VlCore::Variant function, live;
    engine->evaluate(String("(function() { return 1; })"), &function, VlScript::kEvalResult);
    // The object now has two holders, the creating reference and this variant; both are given up
    // after the core has stopped.
    live.setLiveObject(object);
    VlScript::InitTerm::exit();
    VlCore::InitTerm::exit();
    // Released after the core stopped: nothing of the runtime may be touched.
    EXPECT_FALSE(function.isFunction());
    function.setUndefined();
    object->release();
    live.setUndefined();

    // A second start in the same process must give a working engine despite the values left over
    // from the first.
    ASSERT_TRUE(VlCore::InitTerm::init());
    Engine* again = Engine::createEngine(0x10000);
    VlCore::Variant result;
    EXPECT_EQ(again->evaluate(String("40 + 2"), &result, VlScript::kEvalResult), 0);
    EXPECT_EQ(result.getInteger(), 42);
    VlCore::InitTerm::exit();
}

// The heap fits scripts that hold a whole project; one that outgrows the setting ends with an
// out-of-memory error, and the next script runs.
class HeapLimitTest : public ::testing::Test {
protected:
    // Also runs after a failed check, so the setting cannot carry over into a later test.
    void TearDown() override { unsetenv(kVariable); }

    // Goes through a whole start and stop of the core, so each call works under the variable as
    // set just before it. Returns the result or error text, a bar, and the outcome of a second
    // script on the same engine.
    static std::string Run(char const* text)
    {
        EXPECT_TRUE(VlCore::InitTerm::init());
        EXPECT_TRUE(VlScript::InitTerm::init());
        VlScript::Engine* const engine = VlScript::Engine::createEngine(0x10000);
        VlCore::Variant result;
        int const code = engine->evaluate(VlCore::String(text), &result, VlScript::kEvalResult);
        // The error text is copied out before clearError wipes it.
        std::string const out = code == 0 ? result.toString().encode() : engine->getLastError().getText().encode();
        engine->clearError();
        std::string const next = engine->evaluate(VlCore::String("'next'"), &result, VlScript::kEvalResult) == 0
            ? result.toString().encode()
            : "no next";
        VlScript::InitTerm::exit();
        VlCore::InitTerm::exit();
        return out + "|" + next;
    }

    static constexpr char const* kVariable = "VN_SCRIPT_HEAP_MB";
    // Two million small objects: more than the 64 MiB the heap once had.
    static constexpr char const* kManyObjects
        = "var keep = []; for (var i = 0; i < 2000000; i++) keep.push({a: i}); keep.length";
};

TEST_F(HeapLimitTest, TheDefaultHoldsLargeScriptsAndTheSettingEndsThemWithOutOfMemory)
{
    EXPECT_EQ(Run(kManyObjects), "2000000|next");
    setenv(kVariable, "16", 1);
    EXPECT_EQ(Run(kManyObjects), "uncaught exception: out of memory|next");
    // A setting that is no whole number of mebibytes in range leaves the default.
    for (char const* wrong : {"abc", "-5", "1", "64MB"}) {
        // The last argument lets each value replace the previous one. "64MB" must be refused as a
        // whole: read as 64 it would be too small for this script.
        setenv(kVariable, wrong, 1);
        EXPECT_EQ(Run(kManyObjects), "2000000|next") << wrong;
    }
}
