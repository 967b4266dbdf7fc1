#include "DOM/component/VideoTransitionObject.h"

namespace KVR::DOM {

using KVR::Engine::ScriptItem;
using KVR::Engine::ValidateOut;

VideoTransitionObject::VideoTransitionObject()
{
    RegisterItem(ScriptItem::ConstructReadOnlyProperty(
        u"name", &ValidateOut<kelcore::UTF16String>, &VideoTransitionObject::GetName, this));
}

VideoTransitionObject::~VideoTransitionObject()
{
    mTransitionModule.Reset();
}

void VideoTransitionObject::SetTransition(kelcore::classref::InterfaceRef<NR::IVideoTransitionModule> const& module)
{
    mTransitionModule = module;
}

kelcore::UTF16String VideoTransitionObject::GetName() const
{
    return mTransitionModule ? mTransitionModule->GetDisplayName() : kelcore::UTF16String();
}

}  // namespace KVR::DOM
