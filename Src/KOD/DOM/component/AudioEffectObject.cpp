#include "DOM/component/AudioEffectObject.h"

#include "DOM/MemberRows.h"
#include "nf/AudioChannelType.h"
#include "nr/IAudioFilterModule.h"

namespace KVR::DOM {

namespace {

// The order in which a filter's channel layouts are asked, and the answer when it has none.
NF::AudioChannelType const kChannelTypeOrder[]
    = {NF::kAudioChannelType_Stereo, NF::kAudioChannelType_Mono, NF::kAudioChannelType_51};
constexpr int kNoChannelType = -1;

MemberRow<AudioEffectObject> const kRows[] = {
    {u"name", Property<&AudioEffectObject::GetName>()},
};

// Registered once a filter is handed over.
MemberRow<AudioEffectObject> const kFilterRows[] = {
    {u"channelType", Property<&AudioEffectObject::GetChannelType>()},
};

}  // namespace

AudioEffectObject::AudioEffectObject()
{
    RegisterRows(*this, kRows);
}

AudioEffectObject::~AudioEffectObject()
{
    mFilterModule.Reset();
}

// Every hand-over registers "channelType" again, which changes nothing after the first.
void AudioEffectObject::SetFilter(kelcore::classref::InterfaceRef<NR::IFilterModule> const& module)
{
    mFilterModule = module;
    RegisterRows(*this, kFilterRows);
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
