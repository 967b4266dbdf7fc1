/*
 * Answers questions about project panel items and master clips by looking up their entry in the
 * host model on each call. Nothing is cached here, so an answer follows the model's current state,
 * and an entry the model does not find gives false, 0 or kFrameRate_Zero instead of an error.
 */
#include "lt/ProjectItemHelpers.h"

#include "mk/IMasterClip.h"
#include "mk/IProjectItem.h"
#include "mk/views/Views.h"
#include "model/HostModel.h"

namespace LT::ProjectItemHelpers {
namespace {

using host::model::HostModel;
using host::model::ProjectItemKind;

bool IsKind(MK::IProjectItemRef const& item, ProjectItemKind kind)
{
    host::model::ProjectItem const* const found = HostModel::Instance().FindProjectItem(host::views::EntryOf(item));
    return found && found->kind == kind;
}

}  // namespace

bool IsMedia(MK::IProjectItemRef const& item)
{
    return IsKind(item, ProjectItemKind::kMedia);
}
bool IsSequence(MK::IProjectItemRef const& item)
{
    return IsKind(item, ProjectItemKind::kSequence);
}
bool IsBin(MK::IProjectItemRef const& item)
{
    return IsKind(item, ProjectItemKind::kBin);
}

kelmediatypes::TickTime GetMediaDuration(MK::IMasterClipRef const& masterClip)
{
    host::model::MasterClip const* const clip = HostModel::Instance().FindMasterClip(host::views::EntryOf(masterClip));
    return kelmediatypes::TickTime(clip ? clip->duration : 0);
}

kelmediatypes::FrameRate GetProjectItemFrameRate(MK::IProjectItemRef const& item)
{
    HostModel const& model = HostModel::Instance();
    host::model::ProjectItem const* const found = model.FindProjectItem(host::views::EntryOf(item));
    // Two lookups in a row: the item's entry leads to its master clip, and a miss at either step
    // leaves clip null.
    host::model::MasterClip const* const clip = found ? model.FindMasterClip(found->masterClip) : nullptr;
    // Video is tested first, so a clip with both picture and sound aligns to whole frames, not
    // audio samples.
    if (clip && clip->video)
        return kelmediatypes::FrameRate(clip->video->frameDuration);
    if (clip && clip->audioFrameDuration)
        return kelmediatypes::FrameRate(*clip->audioFrameDuration);
    return kelmediatypes::kFrameRate_Zero;
}

}  // namespace LT::ProjectItemHelpers
