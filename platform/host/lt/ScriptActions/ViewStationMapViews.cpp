/*
 * Keeps stations and master clips in two separate maps keyed by view, so a view can have one
 * without the other. The setters insert or replace; the getters search with find, which adds no
 * entry for an unknown view.
 */
#include "lt/ScriptActions/ViewStationMap.h"

namespace LT::ScriptActions {

bool ViewStationMap::GetStationId(EditViewID view, kelcore::utility::ImmutableString& out) const
{
    auto const found = mStations.find(view);
    if (found == mStations.end())
        return false;
    out = found->second;
    return true;
}

bool ViewStationMap::GetMasterClipData(EditViewID view, MasterClipRef& out) const
{
    auto const found = mMasterClips.find(view);
    if (found == mMasterClips.end())
        return false;
    // An empty reference that was stored counts as filled in: out becomes empty and the answer is
    // true.
    out = found->second;
    return true;
}

void ViewStationMap::SetStationId(EditViewID view, kelcore::utility::ImmutableString station)
{
    mStations[view] = std::move(station);
}

void ViewStationMap::SetMasterClipData(EditViewID view, MasterClipRef clip)
{
    mMasterClips[view] = std::move(clip);
}

}  // namespace LT::ScriptActions
