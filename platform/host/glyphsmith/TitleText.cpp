/*
 * Gets a title's text from the media at index 0 of its master clip, through the ITitlerMedia
 * interface; a clip without media, or with media of another kind, gives an empty text.
 */
#include "glyphsmith/TitleText.h"

#include "mk/IMedia.h"
#include "mk/ITitlerMedia.h"
#include "mk/MasterClipUtils.h"

namespace Glyphsmith {

kelcore::UTF16String GetTitleMasterClipText(MK::IMasterClipRef const& masterClip)
{
    MK::IMediaRef const media = MK::MasterClipUtils::GetMedia(masterClip, 0);
    if (!media)
        return {};
    auto const titler = kelcore::classref::QueryInterfaceRef<MK::ITitlerMedia>(media->GetMediaInterface());
    return titler ? titler->GetTitleText() : kelcore::UTF16String();
}

}  // namespace Glyphsmith
