/*
 * Answers two read-only questions from the host model, looking up the entry behind the reference
 * at each call.
 */
#include "lt/AutoEdit.h"

#include "mk/IMasterClip.h"
#include "mk/ITrackItem.h"
#include "mk/views/Views.h"
#include "model/HostModel.h"

namespace LT::AutoEdit {

bool IsAutoEditMovieTrackItem(MK::ITrackItemRef const& item)
{
    host::model::TrackItem const* const found = host::model::HostModel::Instance().FindItem(host::views::EntryOf(item));
    // The flag counts only on clip items; another kind of item gives false even with autoEditMovie
    // set.
    return found && found->kind == MK::kTrackItemType_Clip && found->autoEditMovie;
}

std::uint32_t GetVCWMediaIdForMasterClip(MK::IMasterClipRef const& masterClip)
{
    host::model::MasterClip const* const clip
        = host::model::HostModel::Instance().FindMasterClip(host::views::EntryOf(masterClip));
    return clip ? clip->mediaId : kUncataloguedMediaId;
}

}  // namespace LT::AutoEdit
