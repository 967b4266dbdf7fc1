/*
 * Gives scripts the display name of an audio transition: the constructor registers the one
 * readable member, SetTransition puts the module in place afterwards, and until then, or with an
 * empty module, the name reads as empty text.
 */
#include "DOM/component/AudioTransitionObject.h"

#include "DOM/MemberRows.h"

namespace KVR::DOM {

namespace {

MemberRow<AudioTransitionObject> const kRows[] = {
    {u"name", Property<&AudioTransitionObject::GetName>()},
};

}  // namespace

AudioTransitionObject::AudioTransitionObject()
{
    RegisterRows(*this, kRows);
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
