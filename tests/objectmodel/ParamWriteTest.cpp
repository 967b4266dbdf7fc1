// Scripts that write component parameters of kod.project's sequence, checked on the host's model
// and its undo history.
#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "RootFixture.h"
#include "lt/ComponentParamTypes.h"
#include "lt/NotifyFilter.h"
#include "mk/IComponent.h"
#include "mk/IComponentParam.h"
#include "mk/IComponentParamEditor.h"
#include "model/HostModel.h"
#include "model/ProjectFile.h"
#include "model/ParameterTypes.h"
#include "nf/Keyframe.h"

namespace objectmodeltest {
namespace {

using host::model::HostModel;
using host::model::Interpolation;
using host::model::Keyframe;
using host::model::Parameter;
using host::model::ParameterValue;

constexpr std::int64_t kTicksPerSecond = 254016000000;

// The params fixture through kod.project: `c` is the component with a parameter of every kind,
// `volume` the mixer component of its audio track.
class ParamWriteTest : public RootTest {
protected:
    void SetUp() override
    {
        RootTest::SetUp();
        host::SimulatedHost::OpenProjectText(FixtureText("params.json"));
        ASSERT_EQ(Eval("var c = kod.project.sequence.getVideoTrackAt(0).getItemAt(0).getComponentAt(0); c.name"),
            "Everything");
        ASSERT_EQ(
            Eval("var volume = kod.project.sequence.getAudioTrackAt(0).getComponentAt(0); volume.name"), "Volume");
        host::HostLog::Instance().Clear();
    }
    void TearDown() override
    {
        LT::NotifyFilter::SetChangedParamReaction(nullptr);
        RootTest::TearDown();
    }

    static host::model::ProjectState const& State() { return *HostModel::Instance().Project(); }
    static host::model::Sequence const& Sequence() { return State().sequences.at(State().project.sequences.at(0)); }
    static host::model::EntryId Everything()
    {
        host::model::Track const& track = State().tracks.at(Sequence().videoTracks.at(0));
        return State().items.at(track.items.at(0)).components.at(0);
    }
    static host::model::EntryId VolumeComponent()
    {
        return State().tracks.at(Sequence().audioTracks.at(0)).components.at(0);
    }
    static std::vector<Parameter> const& Params(host::model::EntryId component)
    {
        return State().components.at(component).params;
    }
    // The first parameter of that name.
    static Parameter const& Param(host::model::EntryId component, std::u16string const& name)
    {
        for (Parameter const& parameter : Params(component))
            if (parameter.name == name)
                return parameter;
        throw std::out_of_range("no such parameter");
    }
    static std::vector<std::string> UndoStepNames()
    {
        std::vector<std::string> names;
        for (host::HostLog::Entry const& entry :
            host::HostLog::Instance().EntriesOf("LT::ComponentParamBase::ExecuteAction"))
            names.push_back(entry.args.at(0) + " " + entry.args.at(1));
        return names;
    }
};

bool SameParams(std::vector<Parameter> const& a, std::vector<Parameter> const& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].name != b[i].name || a[i].type != b[i].type || a[i].value != b[i].value
            || a[i].keyframes.size() != b[i].keyframes.size())
            return false;
        for (std::size_t k = 0; k < a[i].keyframes.size(); ++k) {
            Keyframe const& x = a[i].keyframes[k];
            Keyframe const& y = b[i].keyframes[k];
            if (x.ticks != y.ticks || x.value != y.value || x.interpolation != y.interpolation)
                return false;
        }
    }
    return true;
}

// Static values written without keyframes: what the write says, what the model holds after it
// (a refused write leaves every parameter as it was), and how it reads back.
TEST_F(ParamWriteTest, WritesTakeOnlyTextsThatAreTheKindsValue)
{
    struct Case {
        char const* name;
        char const* text;
        bool written;
        ParameterValue value;  // after a write
        char const* reads;
    };
    double const tenth = static_cast<float>(0.1);
    Case const cases[] = {
        {"Slider", "2.9", true, {2}, "2"}, {"Slider", "-2.9", true, {-2}, "-2"}, {"Slider", " 7\t", true, {7}, "7"},
        {"Slider", "+1e3", true, {1000}, "1000"}, {"Slider", "2147483647.5", true, {2147483647}, "2147483647"},
        {"Slider", "2147483648", false, {}, ""}, {"Slider", "-2147483649", false, {}, ""},
        {"Slider", "seven", false, {}, ""}, {"Slider", "7 apples", false, {}, ""}, {"Slider", "", false, {}, ""},
        {"Slider", "1,2", false, {}, ""}, {"Slider", "NaN", false, {}, ""}, {"Slider", "inf", false, {}, ""},
        {"Slider", "1e400", false, {}, ""}, {"Slider", "0x10", false, {}, ""},
        {"Float Slider", "0.1", true, {tenth}, "0.10000000149011612"},
        {"Float Slider", "1e39", false, {}, ""},  // beyond single precision
        {"Angle", "-45.5", true, {-45.5}, "-45.5"}, {"Checkbox", "true", true, {1}, "true"},
        {"Checkbox 16", "true", true, {1}, "true"}, {"Checkbox 16", "True", true, {0}, "false"},
        {"Checkbox 16", "1", true, {0}, "false"}, {"Checkbox 16", " true", true, {0}, "false"},
        {"Colour", "0, 0.25 ,0.5,1", true, {0, 0.25, 0.5, 1}, "0,0.25,0.5,1"},
        {"Colour", "1,0,0,1,", true, {1, 0, 0, 1}, "1,0,0,1"}, {"Colour", "1,,0,0,1", true, {1, 0, 0, 1}, "1,0,0,1"},
        {"Colour", ",1,0,0", false, {}, ""},  // the empty first part is no number
        {"Colour", "1,0,0", false, {}, ""}, {"Colour", "1,0,0,x", false, {}, ""},
        {"Colour", "1,0,0,1e39", false, {}, ""}, {"Point", "-3,4.5", true, {-3, 4.5}, "-3,4.5"},
        {"Point", "3", false, {}, ""}, {"Point", "3,4,5", false, {}, ""}, {"Point", "3,NaN", false, {}, ""},
        {"Combo", "4.7", true, {4}, "4"}, {"Double Slider", "0.1", true, {0.1}, "0.1"},
        {"Double Slider", "-1e-300", true, {-1e-300}, "-1e-300"}, {"Double Slider", "1e309", false, {}, ""},
        {"Track Combo", "-1", true, {-1}, "-1"},
        {"Track Combo", "4294967295", false, {}, ""},                             // no signed 32-bit number
        {"Timecode", "250", true, {250}, "250"}, {"Button", "1", false, {}, ""},  // a kind without a value text
    };
    for (Case const& c : cases) {
        std::vector<Parameter> const before = Params(Everything());
        std::string const name = std::string("'") + c.name + "'";
        EXPECT_EQ(Eval("c.setParamValue(" + name + ", 0, '" + c.text + "', false)"), c.written ? "true" : "false")
            << c.name << " " << c.text;
        if (!c.written) {
            EXPECT_TRUE(SameParams(Params(Everything()), before)) << c.name << " " << c.text;
            continue;
        }
        Parameter const& written = Param(Everything(), kelcore::utility::UTF8to16(c.name));
        EXPECT_EQ(written.value, c.value) << c.name << " " << c.text;
        EXPECT_TRUE(written.keyframes.empty()) << c.name << " " << c.text;
        EXPECT_EQ(Eval("c.getParamValue(" + name + ")"), c.reads) << c.name << " " << c.text;
    }
}

TEST_F(ParamWriteTest, UnknownNamesAndBadArgumentsChangeNothing)
{
    std::vector<Parameter> const before = Params(Everything());
    for (char const* call :
        {"c.setParamValue('Nope', 0, '1')", "c.setParamValue('slider', 0, '1')", "c.setParamValue('Slider ', 0, '1')",
            // No value lies before the timeline's start, keyframed or not, of any kind.
            "c.setParamValue('Slider', -1, '50')", "c.setParamValue('Slider', -1, '50', false)",
            "c.setParamValue('Angle', -0.5, '1')", "c.setParamValue('Colour', -1, '1,0,0,1')",
            "c.setParamValue('Point', -1, '1,2')", "c.setParamValue('Double Slider', -1e-6, '1')",
            "c.setParamValue('Checkbox', -2, 'true')", "c.setParamValue('Timecode', -1, '5')"})
        EXPECT_EQ(Eval(call), "false") << call;
    ASSERT_EQ(Eval("c.setParamValue('Slider', 2, '50')"), "true");  // keyframed from here on
    EXPECT_EQ(Eval("c.setParamValue('Slider', -1, '60', false)"), "false");
    EXPECT_EQ(Eval("app.undo() && app.undo()"), "true");
    EXPECT_EQ(Eval("c.getParamValue('Nope')"), kBadArguments);
    for (char const* call :
        {"c.setParamValue('Slider', 0, 5)", "c.setParamValue('Checkbox', 0, true)",
            "c.setParamValue('Slider', NaN, '1')", "c.setParamValue('Slider', 1e10, '1')", "c.setParamValue('Slider')"})
        EXPECT_EQ(Eval(call), kBadArguments) << call;
    EXPECT_TRUE(SameParams(Params(Everything()), before));
    EXPECT_EQ(HostModel::Instance().UndoCount(), 0u);
}

// With setKeyframe left out the parameter goes over to keyframes first (a keyframe holding the old
// value), then takes the value: two host actions, one undo step of the script's edit, named after
// the parameter as the Edit menu names it. Undoing gives back the exact state, also where the old
// value does not fit the record the switch reads it into.
TEST_F(ParamWriteTest, AKeyframedWriteOfEveryKindUndoesToTheExactOldValue)
{
    struct Case {
        char const* name;
        char const* text;
        ParameterValue value;
    };
    Case const cases[] = {{"Slider", "9", {9}}, {"Float Slider", "2", {2}}, {"Angle", "1.5", {1.5}},
        {"Checkbox", "true", {1}}, {"Colour", "0,0,1,1", {0, 0, 1, 1}}, {"Point", "5,6", {5, 6}}, {"Combo", "3", {3}},
        {"Double Slider", "0.7", {0.7}}, {"Track Combo", "12", {12}}, {"Timecode", "42", {42}},
        {"Checkbox 16", "false", {0}}};
    std::int64_t const twoSeconds = 2 * kTicksPerSecond;
    for (Case const& c : cases) {
        std::u16string const name = kelcore::utility::UTF8to16(c.name);
        Parameter const before = Param(Everything(), name);
        std::size_t const steps = HostModel::Instance().UndoCount();
        EXPECT_EQ(Eval(std::string("c.setParamValue('") + c.name + "', 2, '" + c.text + "')"), "true") << c.name;
        Parameter const& after = Param(Everything(), name);
        ASSERT_EQ(after.keyframes.size(), 1u) << c.name;
        EXPECT_EQ(after.keyframes[0].ticks, twoSeconds) << c.name;
        EXPECT_EQ(after.keyframes[0].value, c.value) << c.name;
        EXPECT_EQ(Eval(std::string("c.getParamKeyframes('") + c.name + "').join()"), "2") << c.name;
        EXPECT_EQ(HostModel::Instance().UndoCount(), steps + 1) << c.name;
        EXPECT_EQ(HostModel::Instance().History().back(), std::string("Set ") + c.name);

        ASSERT_TRUE(HostModel::Instance().Undo());
        EXPECT_TRUE(SameParams({Param(Everything(), name)}, {before})) << c.name;  // exactly, colour included
        ASSERT_TRUE(HostModel::Instance().Redo());
        EXPECT_EQ(Param(Everything(), name).keyframes.size(), 1u) << c.name;
        ASSERT_TRUE(HostModel::Instance().Undo());
    }
    std::vector<std::string> const names = UndoStepNames();
    EXPECT_EQ(names.front(), "LT.ComponentParam.SetTimeVarying Set Parameter Time Varying");
    EXPECT_NE(std::find(names.begin(), names.end(), "LT.ComponentParam.SetValue Edit Parameter"), names.end());
}

// The history a script reads names each script-level edit once, as the Edit menu does; a separate
// edit of the same parameter is a step of its own.
TEST_F(ParamWriteTest, TheUndoStackReadsAsTheEditMenuOneEntryPerEdit)
{
    ASSERT_EQ(Eval("[kod.project.sequence.getVideoTrackAt(0).setName('Main'), c.setParamValue('Slider', 2, '9'), "
                   "c.setParamValue('Slider', 3, '8')].join()"),
        "true,true,true");
    EXPECT_EQ(Eval("[kod.project.undoStack().join('|'), kod.project.undoStackIndex()].join()"),
        "Rename Track|Set Slider|Set Slider,3");
    EXPECT_EQ(Eval("kod.project.undo() && c.getParamKeyframes('Slider').join()"), "2");
}

// On a keyframed parameter a write at a keyframe's listed time (single precision, a few hundred
// ticks off) changes that keyframe; a write between keyframes adds one. Either is one undo step
// that gives back the keyframes exactly, through the host's own setter ("Fade") and through the
// undoable edit ("Spin") alike.
TEST_F(ParamWriteTest, WritesOnKeyframesReplaceOrAddOneAndUndoExactly)
{
    struct Case {
        char const* seconds;
        std::vector<std::int64_t> ticks;
        std::size_t changed;
    };
    Case const cases[] = {
        {"c.getParamKeyframes(name)[0]", {25401600000, 254016000000, 264176640000}, 0},
        {"c.getParamKeyframes(name)[2]", {25401600000, 254016000000, 264176640000}, 2},
        {"0.5", {25401600000, 127008000000, 254016000000, 264176640000}, 1},
    };
    for (char16_t const* name : {u"Fade", u"Spin"}) {
        std::string const script = "var name = '" + kelcore::utility::UTF16toStdString(name) + "'; ";
        Parameter const before = Param(Everything(), name);
        for (Case const& c : cases) {
            EXPECT_EQ(Eval(script + "c.setParamValue(name, " + c.seconds + ", '25', false)"), "true") << c.seconds;
            Parameter const& after = Param(Everything(), name);
            std::vector<std::int64_t> ticks;
            for (Keyframe const& key : after.keyframes)
                ticks.push_back(key.ticks);
            EXPECT_EQ(ticks, c.ticks) << c.seconds;
            EXPECT_EQ(after.keyframes.at(c.changed).value, ParameterValue {25}) << c.seconds;
            EXPECT_EQ(HostModel::Instance().UndoCount(), 1u) << c.seconds;
            ASSERT_TRUE(HostModel::Instance().Undo());
            EXPECT_TRUE(SameParams({Param(Everything(), name)}, {before})) << c.seconds;
        }
        // A replaced keyframe keeps its interpolation; an added one gets the kind's default.
        EXPECT_EQ(Eval(script + "c.setParamValue(name, 1, '80', false)"), "true");
        EXPECT_EQ(Param(Everything(), name).keyframes.at(1).interpolation, Interpolation::kHold);
        EXPECT_EQ(Eval(script + "c.setParamValue(name, 1.02, '90', false); c.getParamValue(name, 1.02)"), "90");
        EXPECT_EQ(Param(Everything(), name).keyframes.at(2).interpolation, Interpolation::kLinear);
        while (HostModel::Instance().Undo()) {}
    }
}

TEST_F(ParamWriteTest, TheNotifierSeesTheNewValueAndWhatItAddsJoinsTheUndoStep)
{
    std::vector<std::string> seen;
    LT::NotifyFilter::SetChangedParamReaction([&seen](MK::ICompoundActionRef& compound) {
        seen.push_back(Eval("c.getParamValue('Double Slider')"));
        // A dependent parameter follows: "Combo" becomes 9.
        MK::IComponentParamRef const combo = host::views::ViewOfComponentParam(Everything(), 6);
        NF::Keyframe<int> record;
        record.mValue = 9;
        compound->AddAction(
            kelcore::classref::QueryInterfaceRef<MK::IComponentParamEditor>(combo)->CreateSetStaticValueAction(
                record, false));
    });
    std::vector<Parameter> const before = Params(Everything());
    EXPECT_EQ(Eval("c.setParamValue('Double Slider', 0, '0.5', false)"), "true");
    EXPECT_EQ(seen, std::vector<std::string> {"0.5"});
    EXPECT_EQ(Eval("[c.getParamValue('Double Slider'), c.getParamValue('Combo')].join()"), "0.5,9");
    EXPECT_EQ(HostModel::Instance().UndoCount(), 1u);
    ASSERT_TRUE(HostModel::Instance().Undo());
    EXPECT_TRUE(SameParams(Params(Everything()), before));
    EXPECT_EQ(host::HostLog::Instance().EntriesOf("LT::NotifyFilter::UpdateParamsUI").size(), 1u);
}

// A host that fails while the new value is applied outside the history: the value goes back
// before the failure reaches the script, and no undo step is left.
TEST_F(ParamWriteTest, AFailingNotifierLeavesTheParameterAsItWas)
{
    ASSERT_EQ(Eval("c.setParamValue('Angle', 1, '10')"), "true");  // a keyframe at 1 s
    HostModel::Instance().MarkSaved(State().project.path);
    LT::NotifyFilter::SetChangedParamReaction([](MK::ICompoundActionRef&) { throw std::runtime_error("host"); });
    std::vector<Parameter> const before = Params(Everything());
    std::size_t const steps = HostModel::Instance().UndoCount();
    for (char const* write : {"c.setParamValue('Double Slider', 0, '0.5', false)",
             "c.setParamValue('Angle', 0.5, '25', false)", "c.setParamValue('Angle', 1, '25', false)"})
        EXPECT_EQ(Eval(write), kBadArguments) << write;
    EXPECT_TRUE(SameParams(Params(Everything()), before));
    EXPECT_EQ(HostModel::Instance().UndoCount(), steps);
    EXPECT_FALSE(State().project.dirty);
}

// Switching keyframes off keeps the value at the time exactly, as one undo step.
TEST_F(ParamWriteTest, SwitchingKeyframesOffKeepsTheValueAtTheTime)
{
    Parameter const before = Param(Everything(), u"Fade");
    MK::IComponentParamRef const fade = host::views::ViewOfComponentParam(Everything(), 13);
    LT::FloatSliderComponentParam::Create(
        host::views::ViewOfSequence(Sequence().id), host::views::ViewOfComponent(Everything()), fade)
        ->SetTimeVarying(false, kelmediatypes::TickTime(76204800000));  // 0.3 s, a third of the way up
    Parameter const& after = Param(Everything(), u"Fade");
    EXPECT_TRUE(after.keyframes.empty());
    EXPECT_EQ(after.value, host::model::ValueAt(before, 76204800000));
    EXPECT_EQ(
        UndoStepNames(), std::vector<std::string> {"LT.ComponentParam.SetTimeVarying Clear Parameter Time Varying"});
    ASSERT_TRUE(HostModel::Instance().Undo());
    EXPECT_TRUE(SameParams({Param(Everything(), u"Fade")}, {before}));
}

TEST_F(ParamWriteTest, AnAudioTracksMixerComponentIsReadAndSet)
{
    EXPECT_EQ(Eval("[volume.getParamValue('Level'), volume.getParamValue('Level', 0.5), "
                   "volume.getParamKeyframes('Level')].join('|')"),
        "-3|-1.5|0,1");
    EXPECT_EQ(Eval("volume.setParamValue('Level', 1, '-6', false)"), "true");
    EXPECT_EQ(Param(VolumeComponent(), u"Level").keyframes.at(1).value, ParameterValue {-6});
    EXPECT_EQ(Eval("app.undo(); volume.getParamValue('Level', 1)"), "0");
    EXPECT_EQ(Eval("volume.setParamValue('Level', 0.5, 'loud')"), "false");
}

// What scripts wrote, keyframes included, is what a saved project file gives back.
TEST_F(ParamWriteTest, WrittenValuesAndKeyframesSurviveTheProjectFile)
{
    for (char const* write : {"c.setParamValue('Float Slider', 0, '0.1', false)",
             "c.setParamValue('Double Slider', 0, '0.1', false)", "c.setParamValue('Colour', 0.5, '0.2,0.4,0.6,0.8')",
             "c.setParamValue('Spin', 0.7, '33.3', false)", "c.setParamValue('Track Combo', 0, '-7', false)"})
        ASSERT_EQ(Eval(write), "true") << write;
    std::vector<Parameter> const written = Params(Everything());
    std::string const text = host::model::ProjectFile::Format(State(), HostModel::Instance());
    host::SimulatedHost::OpenProjectText(text);
    EXPECT_TRUE(SameParams(Params(Everything()), written));
}

}  // namespace
}  // namespace objectmodeltest
