/*
 * Detects changes in what the project and its sequences list by comparing two snapshots. The
 * constructor takes the first, and Announce takes the second and broadcasts a refresh for each
 * kind that differs. The object must therefore be made before the change and Announce called after
 * it.
 */
#include "lt/ListChanges.h"

#include "kelcore/messaging/Station.h"
#include "lt/AutomationMessages.h"
#include "model/HostModel.h"

namespace LT {

ListChanges::ListChanges() : mBefore(Now()) {}

ListChanges::Lists ListChanges::Now()
{
    Lists lists;
    host::model::ProjectState const* const state = host::model::HostModel::Instance().Project();
    if (!state)
        return lists;
    for (auto const& [id, item] : state->projectItems)
        lists.entries.emplace_back(id, item.children);
    for (auto const& [id, sequence] : state->sequences) {
        lists.tracks.push_back(sequence.videoTracks);
        lists.tracks.push_back(sequence.audioTracks);
    }
    return lists;
}

void ListChanges::Announce() const
{
    Lists const after = Now();
    // The vectors compare in order, so reordered children count as a change. Without a project the
    // lists are empty, so closing one that had entries counts too.
    if (after.entries != mBefore.entries)
        kelcore::messaging::BroadcastMessage(kStation_TestAutomation, AutomationRefreshProjectItems());
    if (after.tracks != mBefore.tracks)
        kelcore::messaging::BroadcastMessage(kStation_TestAutomation, AutomationRefreshSequenceTracks());
}

}  // namespace LT
