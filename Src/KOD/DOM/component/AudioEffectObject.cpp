#include "DOM/component/AudioEffectObject.h"

#include "nf/AudioChannelType.h"
#include "nr/IAudioFilterModule.h"

namespace KVR::DOM {

using KVR::Engine::ScriptItem;
using KVR::Engine::ValidateOut;

namespace {

// The order in which a filter's channel layouts are asked, and the answer when it has none.
NF::AudioChannelType const kChannelTypeOrder[]
    = {NF::kAudioChannelType_Stereo, NF::kAudioChannelType_Mono, NF::kAudioChannelType_51};
constexpr int kNoChannelType = -1;

}  // namespace

AudioEffectObject::AudioEffectObject()
{
    RegisterItem(ScriptItem::ConstructReadOnlyProperty(
        u"name", &ValidateOut<kelcore::UTF16String>, &AudioEffectObject::GetName, this));
}

AudioEffectObject::~AudioEffectObject()
{
    mFilterModule.Reset();
}

// Every hand-over registers "channelType" again, which changes nothing after the first.
void AudioEffectObject::SetFilter(kelcore::classref::InterfaceRef<NR::IFilterModule> const& module)
{
    mFilterModule = module;
    RegisterItem(ScriptItem::ConstructReadOnlyProperty(
        u"channelType", &ValidateOut<int>, &AudioEffectObject::GetChannelType, this));
}

kelcore::UTF16String AudioEffectObject::GetName() const
{
    return mFilterModule ? mFilterModule->GetDisplayName() : kelcore::UTF16String();
}

int AudioEffectObject::GetChannelType() const
{
    auto const filter = kelcore::classref::QueryInterfaceRef<NR::IAudioFilterModule>(mFilterModule);
    for (NF::AudioChannelType type : kChannelTypeOrder)
        if (filter->SupportsChannelType(type))
            return type;
    return kNoChannelType;
}

}  // namespace KVR::DOM
