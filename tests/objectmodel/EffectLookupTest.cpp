/*
 * Runs scripts that list the project's effects and transitions or look one up by display name, and
 * compares the printed results with fixed texts. Install adds a module to the host model when a
 * test needs a second one of the same name. A lookup that finds nothing still gives an object, and
 * the tests follow such an empty handle into property reads and into an add to a clip. The last
 * test takes away the video filter factory to show which calls depend on it.
 */
#include "DOM/project/AppObject.h"
#include "RootFixture.h"
#include "kelcore/classref/ClassRegistry.h"
#include "model/DefaultModules.h"
#include "nr/IVideoFilterFactory.h"

namespace objectmodeltest {
namespace {

class EffectLookupTest : public RootTest {
protected:
    // Modules() is copied here, so the appended module counts only once SetModules hands the whole
    // list back.
    static void Install(
        host::model::ModuleKind kind, kelcore::UTF16String const& name, std::vector<std::int32_t> channels = {})
    {
        host::model::HostModel& model = host::model::HostModel::Instance();
        host::model::InstalledModules modules = model.Modules();
        modules.modules.push_back(host::model::EffectModule {model.NewId(), kind, name, std::move(channels), {}});
        model.SetModules(modules);
    }
};

TEST_F(EffectLookupTest, ListsGiveTheDisplayNamesInTheHostsOrder)
{
    struct Case {
        char const* script;
        char const* names;
    };
    Case const cases[] = {
        {"kod.project.getVideoEffectList()", "Gaussian Blur|Brightness & Contrast|Tint"},
        {"kod.project.getAudioEffectList()", "Reverb|Balance|Denoiser"},  // stereo
        {"kod.project.getAudioEffectList(0)", "Reverb|Denoiser"},
        {"kod.project.getAudioEffectList(2)", "Denoiser|Surround Panner"},
        {"kod.project.getVideoTransitionList()", "Cross Dissolve|Dip to Black"},
        {"kod.project.getAudioTransitionList()", "Constant Power|Constant Gain"},
    };
    // Joining with '|' lets one string comparison check names, order and number. The channel
    // argument selects what fits: 0 leaves out Balance, and 2 adds Surround Panner but drops
    // Reverb.
    for (Case const& c : cases)
        EXPECT_EQ(Eval(std::string(c.script) + ".join('|')"), c.names) << c.script;
    // Two modules may share a display name, and the list then shows both instead of merging them.
    Install(host::model::ModuleKind::kVideoFilter, u"Tint");
    EXPECT_EQ(Eval("kod.project.getVideoEffectList().join('|')"), "Gaussian Blur|Brightness & Contrast|Tint|Tint");
    EXPECT_EQ(Eval("kod.project.getAudioEffectList('x')"), kBadArguments);
}

TEST_F(EffectLookupTest, ALookupFindsTheExactDisplayNameOrGivesAnEmptyHandle)
{
    struct Case {
        char const* script;
        char const* name;
    };
    Case const cases[] = {
        {"kod.project.getVideoEffectByName('Tint')", "Tint"},
        {"kod.project.getVideoEffectByName('tint')", ""},
        {"kod.project.getVideoEffectByName('Tint ')", ""},
        {"kod.project.getVideoEffectByName('')", ""},
        {"kod.project.getAudioEffectByName('Balance')", "Balance"},
        {"kod.project.getAudioEffectByName('Balance', 0)", ""},  // not a mono filter
        {"kod.project.getVideoTransitionByName('Dip to Black')", "Dip to Black"},
        {"kod.project.getVideoTransitionByName('Constant Power')", ""},
        {"kod.project.getAudioTransitionByName('Constant Power')", "Constant Power"},
    };
    // Reading .name works even for a miss, because the empty handle is an object with an empty
    // name rather than null. A difference in case or a trailing space is already a miss.
    for (Case const& c : cases)
        EXPECT_EQ(Eval(std::string(c.script) + ".name"), c.name) << c.script;
    EXPECT_EQ(Eval("[kod.project.getAudioEffectByName('Reverb').channelType, "
                   "typeof kod.project.getAudioEffectByName('Nothing').channelType].join()"),
        "1,undefined");
    // Each lookup makes a new object, so scripts can't compare handles by identity.
    EXPECT_EQ(Eval("kod.project.getVideoEffectByName('Tint') === kod.project.getVideoEffectByName('Tint')"), "false");
    EXPECT_EQ(Eval("kod.project.getVideoEffectByName()"), kBadArguments);
}

TEST_F(EffectLookupTest, AFoundHandleAppliesToAClip)
{
    EXPECT_EQ(Eval("var item = kod.project.sequence.getVideoTrackAt(0).getItemAt(0); var count = item.numComponents; "
                   "item.addVideoEffect(kod.project.getVideoEffectByName('Gaussian Blur'))"),
        "true");
    // The variables item and count were left by the previous evaluation, so the two must stay in
    // this order.
    EXPECT_EQ(Eval("item.numComponents - count"), "1");
    // An empty handle makes the add return false; it doesn't raise the bad arguments error.
    EXPECT_EQ(Eval("item.addAudioEffect(kod.project.getVideoEffectByName('Missing'))"), "false");
}

TEST_F(EffectLookupTest, AFactoryTheHostLacksFailsTheCall)
{
    kelcore::classref::UnregisterClass(NR::kVideoFilterFactoryClassID);
    EXPECT_EQ(Eval("kod.project.getVideoEffectByName('Tint')"), kBadArguments);
    EXPECT_EQ(Eval("kod.project.getVideoEffectList()"), kBadArguments);
    // Transitions don't go through the video filter factory, so their lookup still works.
    EXPECT_EQ(Eval("kod.project.getVideoTransitionByName('Dip to Black').name"), "Dip to Black");
}

}  // namespace
}  // namespace objectmodeltest
