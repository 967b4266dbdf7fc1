#include "DOM/component/AudioTransitionObject.h"

namespace KVR::DOM {

using KVR::Engine::ScriptItem;
using KVR::Engine::ValidateOut;

AudioTransitionObject::AudioTransitionObject()
{
    RegisterItem(ScriptItem::ConstructReadOnlyProperty(
        u"name", &ValidateOut<kelcore::UTF16String>, &AudioTransitionObject::GetName, this));
}

AudioTransitionObject::~AudioTransitionObject()
{
    mTransitionModule.Reset();
}

void AudioTransitionObject::SetTransition(kelcore::classref::InterfaceRef<NR::IAudioTransitionModule> const& module)
{
    mTransitionModule = module;
}

kelcore::UTF16String AudioTransitionObject::GetName() const
{
    return mTransitionModule ? mTransitionModule->GetDisplayName() : kelcore::UTF16String();
}

}  // namespace KVR::DOM
