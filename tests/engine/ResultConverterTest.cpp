/*
 * Evaluates a table of script expressions against a Probe and compares the text each one gives,
 * which covers the way native results are converted for scripts. The fixture publishes the probe
 * and its partner as globals that the expressions use.
 */
#include "KodFixture.h"
#include "Probe.h"

namespace kodtest {
namespace {

class ResultConverterTest : public KodTest {
protected:
    void SetUp() override
    {
        KodTest::SetUp();
        probe.reset(new Probe("probe"));
        // The partner is published as well, so that a script can check that retObject hands back
        // the same object and not merely an equal one.
        probe->mPartner.reset(new Probe("partner"));
        Publish("probe", probe.get());
        Publish("partner", probe->mPartner.get());
    }

    boost::intrusive_ptr<Probe> probe;
};

struct Case {
    char const* script;
    char const* expected;
};

// Signed results read as unsigned 32-bit numbers, so -1 becomes 4294967295, and strings end at an
// embedded NUL.
Case const kCases[] = {
    {"probe.fail('none') === true", "true"},
    {"probe.retInt(5)", "5"},
    {"probe.retInt(-1)", "4294967295"},
    {"probe.retInt(-1) === probe.retUint(4294967295)", "true"},
    {"probe.retUint(4294967295)", "4294967295"},
    {"probe.retUint64(4294967296)", "4294967296"},  // the whole value, not its low 32 bits
    {"probe.retUint64(9007199254740992)", "9007199254740992"},
    {"probe.retFloat(0.1)", "0.10000000149011612"},
    {"probe.retDouble(0.1)", "0.1"},
    {"probe.retString('s\\u00e9')", "s\xc3\xa9"},
    {"probe.nulString + ':' + probe.nulString.length", "a:1"},
    {"Array.isArray(probe.floats) && probe.floats.join('|')", "0.5|0.10000000149011612"},
    {"probe.strings.length + ':' + probe.strings.join('|')", "3:x|y|"},
    {"probe.uints.join('|')", "0|4294967295"},
    {"probe.ints.join('|')", "4294967295|2"},
    {"probe.retObject(true) === partner", "true"},
    {"probe.retObject(true).label", "partner"},
    {"probe.retObject(false) === null", "true"},
};

TEST_F(ResultConverterTest, ResultsReachScriptsConverted)
{
    for (Case const& c : kCases)
        EXPECT_EQ(Eval(c.script), c.expected) << c.script;
}

}  // namespace
}  // namespace kodtest
