/*
 * Exposes the title text of a master clip to scripts, keeping the clip reference but no copy of
 * the text.
 */
#include "DOM/component/TitleObject.h"

#include "DOM/MemberRows.h"
#include "glyphsmith/TitleText.h"
#include "mk/IMasterClip.h"

namespace KVR::DOM {

namespace {

MemberRow<TitleObject> const kRows[] = {
    {u"getText", Property<&TitleObject::GetTitleText>()},
};

}  // namespace

TitleObject::TitleObject(MK::IMasterClipRef const& masterClip) : mMasterClip(masterClip)
{
    RegisterRows(*this, kRows);
}

TitleObject::~TitleObject()
{
    mMasterClip.Reset();
}

kelcore::UTF16String TitleObject::GetTitleText() const
{
    // The call works on its own reference to the clip, separate from the member.
    MK::IMasterClipRef const clip(mMasterClip);
    return Glyphsmith::GetTitleMasterClipText(clip);
}

}  // namespace KVR::DOM
