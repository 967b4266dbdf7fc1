/*
 * Makes audio filters from the host's audio effect modules and lists the modules that fit a
 * channel type. Both requests read the module list of HostModel and apply the same test: the
 * module must be an audio filter and name the channel type itself. The factory keeps no state of
 * its own, and the class registry can create it once RegisterMediaFactories has run.
 */
#include "kelcore/classref/ClassRegistry.h"
#include "mk/views/ModelView.h"
#include "nr/AudioFilter.h"
#include "model/HostModel.h"
#include "nr/IAudioFilterFactory.h"
#include "nr/MediaFactories.h"
#include "nr/ModuleViews.h"

namespace NR {
namespace {

using host::model::HostModel;

class AudioFilterFactory : public host::views::CountedView<IAudioFilterFactory> {
public:
    AudioFilterFactory() : CountedView(host::model::kNoEntry) {}

    AR::IAudioFilterRef CreateAudioFilter(std::uint64_t moduleID, std::int32_t channelType,
        kelmediatypes::FrameRate const& sampleRate, std::int32_t) override
    {
        host::model::EffectModule const* const module = HostModel::Instance().FindModule(moduleID);
        if (!module || module->kind != host::model::ModuleKind::kAudioFilter)
            return {};
        // The sample rate plays no part in the choice; it goes into the filter as given.
        for (std::int32_t supported : module->channelTypes)
            if (supported == channelType)
                return AR::IAudioFilterRef(new AudioFilter(moduleID, channelType, sampleRate));
        return {};
    }

    void GetModules(std::int32_t channelType, std::int32_t,
        std::vector<kelcore::classref::InterfaceRef<kelcore::classref::Unknown>>& modules) override
    {
        for (host::model::EffectModule const& module : HostModel::Instance().Modules().modules) {
            if (module.kind != host::model::ModuleKind::kAudioFilter)
                continue;
            for (std::int32_t supported : module.channelTypes)
                if (supported == channelType) {
                    modules.push_back(host::views::ViewOfModule(module.id));
                    // One match is enough, so a module that names the type twice is still listed
                    // once.
                    break;
                }
        }
    }
};

}  // namespace

void RegisterMediaFactories()
{
    kelcore::classref::RegisterClass(
        kAudioFilterFactoryClassID, [] { return static_cast<IAudioFilterFactory*>(new AudioFilterFactory); });
}

void UnregisterMediaFactories()
{
    kelcore::classref::UnregisterClass(kAudioFilterFactoryClassID);
}

}  // namespace NR
