/*
 * Answers lookups on a master clip, one through its own interface and one through the host model.
 */
#include "mk/IMedia.h"
#include "mk/MasterClipUtils.h"

#include "mk/IMasterClip.h"
#include "mk/ISequence.h"
#include "mk/views/Views.h"
#include "model/HostModel.h"

namespace MK::MasterClipUtils {

IMediaRef GetMedia(IMasterClipRef const& masterClip, std::uint32_t index)
{
    return masterClip ? masterClip->GetMediaAt(index) : IMediaRef();
}

ISequenceRef GetSequence(IMasterClipRef const& masterClip)
{
    host::model::HostModel const& model = host::model::HostModel::Instance();
    host::model::MasterClip const* const clip = model.FindMasterClip(host::views::EntryOf(masterClip));
    // The stored sequence is looked up before a view is made, so a clip whose sequence the model
    // cannot find gives an empty reference.
    if (!clip || !model.FindSequence(clip->sequence))
        return {};
    return host::views::ViewOfSequence(clip->sequence);
}

}  // namespace MK::MasterClipUtils
