/*
 * Decides whether media still needs a filter's analysis by searching the open project's clips for
 * the filter's name.
 */
#include "lt/VZTagUtils.h"

#include <algorithm>

#include "model/HostModel.h"

namespace LT::VZTagUtils {

bool NeedsAnalysisForFilter(VZ::IVZFilterModuleRef const& filter, std::uint32_t mediaID)
{
    if (!filter)
        return false;
    host::model::ProjectState const* const state = host::model::HostModel::Instance().Project();
    if (!state)
        return true;
    kelcore::UTF16String const name = filter->GetName();
    // Several clips can share a media id, and one that lists the filter is enough.
    for (auto const& [id, clip] : state->masterClips)
        if (clip.mediaId == mediaID
            && std::find(clip.analyzed.begin(), clip.analyzed.end(), name) != clip.analyzed.end())
            return false;
    return true;
}

}  // namespace LT::VZTagUtils
