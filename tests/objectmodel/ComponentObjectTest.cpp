/*
 * Checks the script object of an effect component through script expressions: its parameter list,
 * its values as text, its keyframe times and its removal. SetUp loads params.json and leaves the
 * script variables c and empty behind, and later expressions in the tests build on them. A
 * separate test without a fixture calls the conversion from script seconds to ticks directly.
 */
#include <cmath>
#include <limits>
#include <string>

#include "DOM/ScriptSeconds.h"
#include "DOM/component/ComponentObject.h"
#include "TimelineFixture.h"

namespace objectmodeltest {
namespace {

using host::model::MediaKind;

class ComponentObjectTest : public TimelineTest {
protected:
    void SetUp() override
    {
        TimelineTest::SetUp();
        Open("params.json");
        PublishTrack("v1", MediaKind::kVideo, 0);
        ASSERT_EQ(
            Eval("var c = v1.getItemAt(0).getComponentAt(0); var empty = v1.getItemAt(0).getComponentAt(1); c.name"),
            "Everything");
    }
};

TEST_F(ComponentObjectTest, ParametersAreListedInTheComponentsOrderWithRepeatedNames)
{
    EXPECT_EQ(Eval("c.getParamList().join('|')"),
        "Slider|Float Slider|Angle|Checkbox|Colour|Point|Combo|Double Slider|Button|Track Combo|Timecode|"
        "Checkbox 16|Slider|Fade|Spin");
    EXPECT_EQ(Eval("[c.id, empty.getParamList().length].join()"), "21,0");
}

TEST_F(ComponentObjectTest, ValuesReadAsTextByTheParametersKind)
{
    struct Case {
        char const* name;
        char const* text;
    };
    Case const cases[] = {{"Slider", "-3"},  // the first of two
        {"Float Slider", "12.5"}, {"Angle", "90"}, {"Checkbox", "false"}, {"Colour", "1,0.5,0,1"},
        {"Point", "0.25,0.75"}, {"Combo", "2"}, {"Double Slider", "0.126"}, {"Button", ""}, {"Track Combo", "-1"},
        {"Timecode", "100"}, {"Checkbox 16", "true"}};
    for (Case const& c : cases)
        EXPECT_EQ(Eval(std::string("c.getParamValue('") + c.name + "')"), c.text) << c.name;
}

TEST_F(ComponentObjectTest, KeyframedValuesFollowTheirInterpolationAndListInSinglePrecision)
{
    EXPECT_EQ(Eval("c.getParamKeyframes('Fade').join()"), "0.10000000149011612,1,1.0399999618530273");
    struct Case {
        char const* seconds;
        char const* text;
    };
    // Fade rises from 0 at 0.1 s to 100 at 1 s, so 0.55 s, halfway between, gives 50. It then
    // holds 100 up to the keyframe at 1.04 s. Before the first and after the last keyframe the end
    // values apply.
    for (Case const& c :
        {Case {"0", "0"}, Case {"0.55", "50"}, Case {"1", "100"}, Case {"1.02", "100"}, Case {"5", "50"}})
        EXPECT_EQ(Eval(std::string("c.getParamValue('Fade', ") + c.seconds + ")"), c.text) << c.seconds;
    // A parameter without keyframes gives an empty list, whereas an unknown name fails the call.
    EXPECT_EQ(Eval("[c.getParamKeyframes('Slider').length, c.getParamKeyframes('Button').length].join()"), "0,0");
}

TEST_F(ComponentObjectTest, ANameMustMatchExactly)
{
    for (char const* call :
        {"c.getParamValue('slider')", "c.getParamValue('Slider ')", "c.getParamKeyframes('Missing')",
            "empty.getParamValue('Slider')", "c.getParamValue()", "c.getParamValue('Slider', 'x')"})
        EXPECT_EQ(Eval(call), kBadArguments) << call;
}

TEST_F(ComponentObjectTest, TimesThatNoTickCountHoldsFailTheCall)
{
    // Slider has no keyframes, yet its time argument is still checked. 1e10 s would be about
    // 2.5e21 ticks, beyond the 9.2e18 that a signed 64-bit count can hold.
    for (char const* seconds : {"NaN", "Infinity", "-Infinity", "1e10"})
        EXPECT_EQ(Eval(std::string("c.getParamValue('Slider', ") + seconds + ")"), kBadArguments) << seconds;
    EXPECT_EQ(Eval("c.getParamValue('Slider', 36000)"), "-3");  // ten hours is fine
}

TEST(ScriptSecondsTest, SecondsBecomeTicksByTruncation)
{
    struct Case {
        double seconds;
        std::int64_t ticks;
    };
    // At 254016000000 ticks a second, 0.1f widened to double gives about 25401600378.51 ticks, so
    // the expected value tells truncation from rounding. 1e-12 s is about a quarter of a tick and
    // becomes 0.
    Case const cases[] = {{0.0, 0}, {-0.0, 0}, {1.5, 381024000000}, {-0.5, -127008000000}, {1e-12, 0},
        {double(0.1f), 25401600378}, {double(1.04f), 264176630310}, {36000.0, 9144576000000000}};
    for (Case const& c : cases)
        EXPECT_EQ(KVR::DOM::TicksFromScriptSeconds(c.seconds).GetTicks(), c.ticks) << c.seconds;
    for (double bad : {std::nan(""), std::numeric_limits<double>::infinity(), -1e10, 1e10})
        EXPECT_THROW(KVR::DOM::TicksFromScriptSeconds(bad), KVR::DOM::TimeOutOfRangeException) << bad;
}

TEST_F(ComponentObjectTest, RemoveSaysWhetherTheHostTookTheComponentOut)
{
    EXPECT_EQ(Eval("var item = v1.getItemAt(0); var last = item.getComponentAt(1); last.remove()"), "true");
    std::vector<EntryId> const& chain = State().items.at(ItemEntry(MediaKind::kVideo, 0, 0)).components;
    EXPECT_EQ(chain.size(), 1u);
    EXPECT_EQ(Eval("last.remove()"), "false");   // gone already
    EXPECT_EQ(Eval("item.numComponents"), "2");  // until the item's components are rebuilt
    // Both calls reached the host, so the false of the second one is not a shortcut taken in the
    // script object.
    EXPECT_EQ(host::HostLog::Instance().EntriesOf("LT::ComponentChainActions::RemoveFilter").size(), 2u);

    // This component object is bound to nothing: remove() answers false, but reading it or calling
    // its parameter methods raises an error.
    Publish("unbound", ObjectPtr(new KVR::DOM::ComponentObject));
    EXPECT_EQ(Eval("unbound.remove()"), "false");
    for (char const* call : {"unbound.name", "unbound.id", "unbound.getParamList()", "unbound.getParamValue('x')"})
        EXPECT_EQ(Eval(call), kBadArguments) << call;
    EXPECT_EQ(Eval("unbound.setParamValue('Slider', 0, '1')"), kBadArguments);
}

}  // namespace
}  // namespace objectmodeltest
