#include "DOM/component/VideoEffectObject.h"

namespace KVR::DOM {

using KVR::Engine::ScriptItem;
using KVR::Engine::ValidateOut;

VideoEffectObject::VideoEffectObject()
{
    RegisterItem(ScriptItem::ConstructReadOnlyProperty(
        u"name", &ValidateOut<kelcore::UTF16String>, &VideoEffectObject::GetName, this));
}

VideoEffectObject::~VideoEffectObject()
{
    mFilterModule.Reset();
}

void VideoEffectObject::SetFilter(kelcore::classref::InterfaceRef<NR::IFilterModule> const& module)
{
    mFilterModule = module;
}

kelcore::UTF16String VideoEffectObject::GetName() const
{
    return mFilterModule ? mFilterModule->GetDisplayName() : kelcore::UTF16String();
}

}  // namespace KVR::DOM
