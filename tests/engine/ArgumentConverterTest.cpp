/*
 * Feeds script arguments to native parameters and checks which values get through, how they change
 * on the way and which calls are refused. The table test evaluates calls on a published Probe and
 * compares the result's text, with the probe's call counter telling whether the member body ran.
 * Other tests call ValidateIn directly with a native argument array and an index, since a script
 * sees just error 20 whichever exception was thrown.
 */
#include <limits>

#include "IllegalParameterTypeException.h"
#include "KodFixture.h"
#include "NotEnoughParametersException.h"
#include "Probe.h"
#include "ValidateIn.h"

namespace kodtest {
namespace {

using kelcore::UTF16String;
using KVR::Engine::ScriptObject;
using KVR::Engine::ValidateIn;

class ArgumentConverterTest : public KodTest {
protected:
    void SetUp() override
    {
        // The base creates the engine and the globals that Publish writes to, so it has to run
        // first.
        KodTest::SetUp();
        probe.reset(new Probe("probe"));
        child.reset(new Probe("child"));
        app = new ForeignLiveObject;
        Publish("probe", probe.get());
        Publish("child", child.get());
        Publish("app", app);
        // Gives up the reference held since construction. The published global keeps the object
        // alive, and app is a plain pointer, good only as long as that lasts.
        app->release();
        // A partner whose object is gone: scripts may still hold it, converters must refuse it.
        boost::intrusive_ptr<Probe> stale(new Probe("stale"));
        Publish("stale", stale.get());
    }

    boost::intrusive_ptr<Probe> probe, child;
    ForeignLiveObject* app = nullptr;
};

struct Case {
    char const* script;
    char const* expected;  // nullptr: the call ends with error 20 and the member does not run
};

// Fractions are cut, not rounded: -1.9 becomes -1. For a signed parameter 4294967297, which is
// 2^32 + 1, wraps to 1. Unsigned ones take negatives down to -2147483648 by wrapping, so -1
// arrives as 4294967295, but they refuse 4294967296. 16777217 is 2^24 + 1, which a float cannot
// hold, hence 16777216. The doubled backslash leaves the escape to the script parser, and that
// text ends at the embedded null character. One unsuitable entry or hole refuses a whole list.
Case const kCases[] = {
    {"probe.echoBool(true)", "true"},
    {"probe.echoBool(false)", "false"},
    {"probe.echoBool(1)", nullptr},
    {"probe.echoBool('true')", nullptr},
    {"probe.echoInt(42)", "42"},
    {"probe.echoInt(-1.9)", "-1"},
    {"probe.echoInt(4294967297)", "1"},
    {"probe.echoInt(true)", nullptr},
    {"probe.echoInt('5')", nullptr},
    {"probe.echoInt(null)", nullptr},
    {"probe.echoInt(undefined)", nullptr},  // present, so no default applies
    {"probe.echoInt()", nullptr},
    {"probe.echoInt(3, 'extra', {})", "3"},
    {"probe.echoUint(-1)", "4294967295"},
    {"probe.echoUint(7)", "7"},
    {"probe.echoUint(false)", nullptr},
    {"probe.echoUint(2.7)", "2"},
    {"probe.echoUint(4294967295)", "4294967295"},
    {"probe.echoUint(-2147483648)", "2147483648"},
    {"probe.echoUint(4294967296)", nullptr},  // past the 32-bit range it would wrap to 0
    {"probe.echoUint(-2147483649)", nullptr},
    {"probe.echoUint(NaN)", nullptr},
    {"probe.echoUint(Infinity)", nullptr},
    {"probe.echoUint(-Infinity)", nullptr},
    {"probe.echoUints([1, 4294967296])", nullptr},
    {"probe.echoFloat(0.1)", "0.10000000149011612"},
    {"probe.echoFloat(16777217)", "16777216"},
    {"probe.echoFloat('0.1')", nullptr},
    {"probe.echoDouble(0.1)", "0.1"},
    {"probe.echoDouble(true)", nullptr},
    {"probe.echoString('text')", "text"},
    {"probe.echoString('a\\u0000b')", "a"},
    {"probe.echoString('')", ""},
    {"probe.echoString(1)", nullptr},
    {"probe.echoString(['a'])", nullptr},
    {"probe.echoCString('h\\u00e9')", "h\xc3\xa9"},
    {"probe.echoCString(0)", nullptr},
    {"probe.echoStrings('one')", "1:one"},
    {"probe.echoStrings(['a', 'b'])", "2:a|b"},
    {"probe.echoStrings([])", "0:"},
    {"probe.echoStrings(['a', 1])", nullptr},
    {"probe.echoStrings([1, 'a'])", nullptr},
    {"probe.echoStrings({length: 1, 0: 'a'})", nullptr},
    {"probe.echoStrings(5)", nullptr},
    {"probe.echoInts(5)", "1:5"},
    {"probe.echoInts([1, -2.5, 4294967297])", "3:1|-2|1"},
    {"probe.echoInts([1, '2'])", nullptr},
    {"probe.echoInts([1, , 3])", nullptr},
    {"probe.echoUints([-1, 2])", "2:4294967295|2"},
    {"probe.echoUints([true])", nullptr},
    {"probe.echoDoubles([0.5, 2])", "2:0.5|2"},
    {"probe.echoDoubles(['0.5'])", nullptr},
    {"probe.countStrings(new Array(1500).fill('x'))", "1500"},  // whole lists, no cut at 1000
    {"var sparse = []; sparse.length = 4294967295; probe.countStrings(sparse)", nullptr},
    {"probe.defaults(1)", "1,7,dflt"},
    {"probe.defaults(1, 2)", "1,2,dflt"},
    {"probe.defaults(1, 2, 'c')", "1,2,c"},
    {"probe.defaults()", nullptr},
    {"probe.defaults(1, 'two')", nullptr},
    {"probe.echoObject(child)", "child"},
    {"probe.echoObject(probe)", "probe"},
    {"probe.echoObject(app)", nullptr},
    {"probe.echoObject(stale)", nullptr},
    {"probe.echoObject({})", nullptr},
    {"probe.echoObject(null)", nullptr},
    {"probe.echoObject()", nullptr},
    {"probe.echoCounted(child)", "child refs 2"},  // the test's reference and the argument's
    {"probe.echoCounted(app)", nullptr},
    {"probe.echoObjects(child)", "1:child"},
    {"probe.echoObjects([child, probe])", "2:child|probe"},
    {"probe.echoObjects([])", "0:"},
    {"probe.echoObjects([child, app])", nullptr},
    {"probe.echoObjects([child, stale])", nullptr},
    {"probe.echoObjects(app)", nullptr},
};

TEST_F(ArgumentConverterTest, ScriptArgumentsConvertOrFailWithError20)
{
    for (Case const& c : kCases) {
        // The counter keeps growing over the table, so each row compares against its own starting
        // value.
        int const callsBefore = probe->mCalls;
        if (c.expected) {
            EXPECT_EQ(Eval(c.script), c.expected) << c.script;
            EXPECT_EQ(probe->mCalls, callsBefore + 1) << c.script;
        } else {
            EXPECT_EQ(Eval(c.script), kBadArguments) << c.script;
            // Error 20 alone would not show that the refusal came before the member body; the
            // unchanged counter does.
            EXPECT_EQ(probe->mCalls, callsBefore) << c.script << ": the member ran";
        }
    }
}

// A list up to the limit is taken whole; one entry more and it is refused before the member runs.
TEST_F(ArgumentConverterTest, ListsLongerThanTheLimitAreRefusedWhole)
{
    std::string const most = std::to_string(KVR::Engine::kMostListEntries);
    // list is a script global and still there for the next evaluation, where one push brings it to
    // the limit plus one.
    EXPECT_EQ(Eval("var list = new Array(" + most + ").fill('x'); probe.countStrings(list)"), most);
    int const callsBefore = probe->mCalls;
    EXPECT_EQ(Eval("list.push('one too many'); probe.countStrings(list)"), kBadArguments);
    EXPECT_EQ(probe->mCalls, callsBefore);
}

// What scripts cannot show: which exception a converter throws, native arrays, and script
// arrays met outside a running script.
TEST_F(ArgumentConverterTest, ConvertersThrowTheirOwnExceptions)
{
    // Index 0 of an empty array is a missing argument, which without a default is an error of its
    // own kind.
    VlCore::Array none;
    try {
        ValidateIn<int>()(0, &none);
        ADD_FAILURE() << "no exception";
    } catch (NotEnoughParametersException const& e) {
        EXPECT_STREQ(e.what(), "Not Enough Parameters");
    }
    VlCore::Array one;
    one.push(VlCore::Variant(true));
    try {
        // The argument is present but a boolean, so the default 5 must not hide the wrong type.
        ValidateIn<int>(5)(0, &one);
        ADD_FAILURE() << "no exception";
    } catch (IllegalParameterTypeException const& e) {
        EXPECT_STREQ(e.what(), "Illegal Parameter type");
    }
    EXPECT_THROW(ValidateIn<ScriptObject*>()(0, &none), NotEnoughParametersException);
    EXPECT_THROW(ValidateIn<boost::intrusive_ptr<ScriptObject>>()(0, &none), NotEnoughParametersException);

    // one has a single entry at index 0, so indexes 3 and 1 both lie past its end and the defaults
    // come back.
    EXPECT_EQ(ValidateIn<unsigned int>(5u)(3, &one), 5u);
    EXPECT_EQ(ValidateIn<bool>(true)(1, &one), true);
    // A null argument array counts as a missing argument too.
    EXPECT_EQ(ValidateIn<std::vector<UTF16String>>({u"d"})(0, nullptr), std::vector<UTF16String> {u"d"});
    char const* const literal = "fallback";
    // Both sides are char const*, so this compares addresses: the default comes back as the same
    // pointer, not as a copy of the text.
    EXPECT_EQ(static_cast<char const*>(ValidateIn<char const*>(literal)(0, &none)), literal);
}

TEST_F(ArgumentConverterTest, ListsFromNativeArraysAndScriptArrays)
{
    VlCore::Array numbers;
    numbers.push(VlCore::Variant(1.0));
    numbers.push(VlCore::Variant(2.0));
    VlCore::Array arguments;
    arguments.at(0).setArray(numbers);
    EXPECT_EQ(ValidateIn<std::vector<int>>()(0, &arguments), (std::vector<int> {1, 2}));

    // The third entry is a string, and the two good numbers before it do not save the list.
    numbers.push(VlCore::Variant(VlCore::String("3")));
    arguments.at(0).setArray(numbers);
    EXPECT_THROW(ValidateIn<std::vector<int>>()(0, &arguments), IllegalParameterTypeException);

    // A script array needs the running engine to be read.
    ASSERT_EQ(engine->evaluate(VlCore::String("[1, 2]"), &arguments.at(0), VlScript::kEvalResult), 0);
    // The slot now holds a script object instead of a native array, and the evaluation that made
    // it has already returned.
    ASSERT_EQ(arguments[0].getType(), VlCore::Variant::kScriptObject);
    EXPECT_THROW(ValidateIn<std::vector<int>>()(0, &arguments), IllegalParameterTypeException);
}

}  // namespace
}  // namespace kodtest
