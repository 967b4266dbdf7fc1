#include "kelcore/classref/ClassRegistry.h"
#include "mk/views/ModelView.h"
#include "nr/AudioFilter.h"
#include "model/HostModel.h"
#include "nr/IAudioFilterFactory.h"
#include "nr/MediaFactories.h"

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
        for (std::int32_t supported : module->channelTypes)
            if (supported == channelType)
                return AR::IAudioFilterRef(new AudioFilter(moduleID, channelType, sampleRate));
        return {};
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
