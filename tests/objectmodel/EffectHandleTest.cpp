/*
 * Checks the script handles that wrap an installed effect or transition module and tell its name
 * and, for audio effects, its channel type. A test puts modules into the host's catalogue or uses
 * those already there, fetches a module's view through the interface the handle expects, sets it
 * on a new handle and publishes that to the script. Expected values are then read by script, and
 * in places the handle's base object is compared from C++.
 */
#include <string>
#include <vector>

#include "DOM/component/AudioEffectObject.h"
#include "DOM/component/AudioTransitionObject.h"
#include "DOM/component/VideoEffectObject.h"
#include "DOM/component/VideoTransitionObject.h"
#include "ObjectModelFixture.h"
#include "nr/IAudioTransitionModule.h"
#include "nr/IFilterModule.h"
#include "nr/IVideoTransitionModule.h"
#include "nr/ModuleViews.h"

namespace objectmodeltest {
namespace {

using host::model::ModuleKind;

class EffectHandleTest : public ObjectModelTest {
protected:
    // Installs modules of the kind, one per list of channel types, named "m0", "m1", ...
    void Install(ModuleKind kind, std::vector<std::vector<std::int32_t>> const& channels)
    {
        host::model::InstalledModules catalogue;
        for (std::size_t i = 0; i < channels.size(); ++i)
            catalogue.modules.push_back({HostModel::Instance().NewId(), kind,
                kelcore::utility::UTF8to16("m" + std::to_string(i)), channels[i], {}});
        // This sets the catalogue as a whole, so a module's position in the channel list is also
        // the index that ModuleAt takes.
        HostModel::Instance().SetModules(catalogue);
    }
    template <class Module>
    static kelcore::classref::InterfaceRef<Module> ModuleAt(std::size_t index)
    {
        return kelcore::classref::QueryInterfaceRef<Module>(
            host::views::ViewOfModule(HostModel::Instance().Modules().modules.at(index).id));
    }
};

TEST_F(EffectHandleTest, TheChannelTypeIsTheFirstSupportedOfStereoMonoAndSurround)
{
    struct Case {
        std::vector<std::int32_t> supported;
        char const* channelType;
    };
    // Type 1 is preferred, then 0, then 2, whatever the order in the module's own list: {2, 1, 0}
    // gives 1 and {0, 2} gives 0. A module that supports none gives 4294967295, which is -1 as an
    // unsigned 32-bit number.
    std::vector<Case> const cases = {{{0, 2}, "0"}, {{2, 1, 0}, "1"}, {{2}, "2"}, {{}, "4294967295"}};
    std::vector<std::vector<std::int32_t>> channels;
    for (Case const& c : cases)
        channels.push_back(c.supported);
    Install(ModuleKind::kAudioFilter, channels);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        boost::intrusive_ptr<KVR::DOM::AudioEffectObject> effect(new KVR::DOM::AudioEffectObject);
        effect->SetFilter(ModuleAt<NR::IFilterModule>(i));
        Publish("effect", effect);
        EXPECT_EQ(Eval("effect.name + ':' + effect.channelType"), "m" + std::to_string(i) + ":" + cases[i].channelType);
    }
}

TEST_F(EffectHandleTest, AHandleWithoutModuleHasAnEmptyNameAndNoChannelType)
{
    boost::intrusive_ptr<KVR::DOM::AudioEffectObject> effect(new KVR::DOM::AudioEffectObject);
    Publish("effect", effect);
    // Without a module the name is still a string, but the channel type is undefined and raises no
    // error.
    EXPECT_EQ(Eval("[effect.name === '', typeof effect.channelType].join()"), "true,undefined");
    EXPECT_TRUE(effect->GetBaseObject().IsNull());
}

TEST_F(EffectHandleTest, ASecondModuleReplacesTheFirst)
{
    Install(ModuleKind::kVideoFilter, {{}, {}});
    boost::intrusive_ptr<KVR::DOM::VideoEffectObject> effect(new KVR::DOM::VideoEffectObject);
    effect->SetFilter(ModuleAt<NR::IFilterModule>(0));
    effect->SetFilter(ModuleAt<NR::IFilterModule>(1));
    Publish("effect", effect);
    EXPECT_EQ(Eval("effect.name"), "m1");
    EXPECT_EQ(host::views::EntryOf(effect->GetBaseObject()), HostModel::Instance().Modules().modules.at(1).id);
}

TEST_F(EffectHandleTest, AChannelTypeOfAModuleThatIsNoAudioFilterFailsTheRead)
{
    // Audio and video filters share the filter interface, so an audio handle can be given a video
    // filter. The mismatch surfaces when channelType is read.
    Install(ModuleKind::kVideoFilter, {{}});
    boost::intrusive_ptr<KVR::DOM::AudioEffectObject> effect(new KVR::DOM::AudioEffectObject);
    effect->SetFilter(ModuleAt<NR::IFilterModule>(0));
    Publish("effect", effect);
    EXPECT_EQ(Eval("effect.channelType"), kBadArguments);
}

TEST_F(EffectHandleTest, TransitionsTellTheirModulesName)
{
    boost::intrusive_ptr<KVR::DOM::VideoTransitionObject> video(new KVR::DOM::VideoTransitionObject);
    boost::intrusive_ptr<KVR::DOM::AudioTransitionObject> audio(new KVR::DOM::AudioTransitionObject);
    // Install is not called here, so the modules come from the catalogue the fixture leaves in
    // place. A handle's base object stops being null once it is set, so the first module of each
    // kind is kept.
    for (host::model::EffectModule const& module : HostModel::Instance().Modules().modules) {
        if (module.kind == ModuleKind::kVideoTransition && video->GetBaseObject().IsNull())
            video->SetTransition(
                kelcore::classref::QueryInterfaceRef<NR::IVideoTransitionModule>(host::views::ViewOfModule(module.id)));
        if (module.kind == ModuleKind::kAudioTransition && audio->GetBaseObject().IsNull())
            audio->SetTransition(
                kelcore::classref::QueryInterfaceRef<NR::IAudioTransitionModule>(host::views::ViewOfModule(module.id)));
    }
    Publish("video", video);
    Publish("audio", audio);
    // The handle without a module contributes an empty name, hence the bar at the end of the
    // expected text.
    Publish("none", ObjectPtr(new KVR::DOM::VideoTransitionObject));
    EXPECT_EQ(Eval("[video.name, audio.name, none.name].join('|')"), "Cross Dissolve|Constant Power|");
}

}  // namespace
}  // namespace objectmodeltest
