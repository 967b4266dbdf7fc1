#pragma once

#include <cstdint>

#include "ar/IAudioFilter.h"
#include "mk/views/ModelView.h"

namespace NR {

// A filter made from an audio module (its entry) for one channel layout and rate.
class AudioFilter : public host::views::CountedView<AR::IAudioFilter> {
public:
    AudioFilter(std::uint64_t module, std::int32_t channelType, kelmediatypes::FrameRate rate)
        : CountedView(module), mChannelType(channelType), mRate(rate)
    {
    }

    std::uint64_t GetModuleID() const override { return Entry(); }
    std::int32_t GetChannelType() const override { return mChannelType; }
    kelmediatypes::FrameRate GetSampleRate() const override { return mRate; }

private:
    std::int32_t const mChannelType;
    kelmediatypes::FrameRate const mRate;
};

}  // namespace NR
