#include <atomic>

#include "kelcore/classref/ClassRegistry.h"
#include "mk/views/ModelView.h"
#include "model/HostModel.h"
#include "nr/IAudioFilterFactory.h"
#include "nr/MediaFactories.h"

namespace NR {
namespace {

using host::model::HostModel;

// A filter made from an audio module for one channel layout and rate.
class AudioFilter : public host::views::CountedView<AR::IAudioFilter> {
 public:
  AudioFilter(std::uint64_t module, std::int32_t channelType, kelmediatypes::FrameRate rate)
      : CountedView(module), mChannelType(channelType), mRate(rate) {}

  std::uint64_t GetModuleID() const override { return Entry(); }
  std::int32_t GetChannelType() const override { return mChannelType; }
  kelmediatypes::FrameRate GetSampleRate() const override { return mRate; }

 private:
  std::int32_t const mChannelType;
  kelmediatypes::FrameRate const mRate;
};

class AudioFilterFactory : public host::views::CountedView<IAudioFilterFactory> {
 public:
  AudioFilterFactory() : CountedView(host::model::kNoEntry) {}

  AR::IAudioFilterRef CreateAudioFilter(std::uint64_t moduleID, std::int32_t channelType,
                                        kelmediatypes::FrameRate const& sampleRate, std::int32_t) override {
    host::model::EffectModule const* const module = HostModel::Instance().FindModule(moduleID);
    if (!module || module->kind != host::model::ModuleKind::kAudioFilter) return {};
    for (std::int32_t supported : module->channelTypes)
      if (supported == channelType) return AR::IAudioFilterRef(new AudioFilter(moduleID, channelType, sampleRate));
    return {};
  }
};

}  // namespace

void RegisterMediaFactories() {
  kelcore::classref::RegisterClass(kAudioFilterFactoryClassID,
                                   [] { return static_cast<IAudioFilterFactory*>(new AudioFilterFactory); });
}

void UnregisterMediaFactories() { kelcore::classref::UnregisterClass(kAudioFilterFactoryClassID); }

}  // namespace NR
