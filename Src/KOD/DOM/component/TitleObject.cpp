#include "DOM/component/TitleObject.h"

#include "glyphsmith/TitleText.h"
#include "mk/IMasterClip.h"

namespace KVR::DOM {

using KVR::Engine::ScriptItem;
using KVR::Engine::ValidateOut;

TitleObject::TitleObject(MK::IMasterClipRef const& masterClip) : mMasterClip(masterClip)
{
    RegisterItem(ScriptItem::ConstructReadOnlyProperty(
        u"getText", &ValidateOut<kelcore::UTF16String>, &TitleObject::GetTitleText, this));
}

TitleObject::~TitleObject()
{
    mMasterClip.Reset();
}

kelcore::UTF16String TitleObject::GetTitleText() const
{
    MK::IMasterClipRef const clip(mMasterClip);
    return Glyphsmith::GetTitleMasterClipText(clip);
}

}  // namespace KVR::DOM
