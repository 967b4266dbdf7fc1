/*
 * Removes one component from the chain of a track item or a track. The chain is identified by its
 * owner's entry id, and two helpers resolve that id: one finds the owner's sequence, the other the
 * id list to change. All checks run inside the edit, before the first change, so a refusal leaves
 * the state as it was.
 */
#include "lt/ComponentChainActions.h"

#include <algorithm>

#include "base/HostLog.h"
#include "mk/IComponent.h"
#include "mk/IComponentChain.h"
#include "mk/ISequence.h"
#include "mk/views/Views.h"
#include "model/Describe.h"
#include "model/HostModel.h"

namespace LT::ComponentChainActions {
namespace {

using host::model::EntryId;
using host::model::ProjectState;

// The sequence that holds an owner of a chain (a track item or a track).
EntryId SequenceOfOwner(ProjectState const& state, EntryId owner)
{
    // An item is first swapped for its track, so both kinds of owner share the lookup below: an
    // item on track 3 continues as owner 3.
    if (auto const item = state.items.find(owner); item != state.items.end())
        owner = item->second.track;
    auto const track = state.tracks.find(owner);
    return track == state.tracks.end() ? host::model::kNoEntry : track->second.sequence;
}

// Returns a pointer into the state itself, so erasing from the list changes the project; null
// means the owner is neither an item nor a track.
std::vector<EntryId>* ChainIn(ProjectState& state, EntryId owner)
{
    if (auto const item = state.items.find(owner); item != state.items.end())
        return &item->second.components;
    if (auto const track = state.tracks.find(owner); track != state.tracks.end())
        return &track->second.components;
    return nullptr;
}

}  // namespace

bool RemoveFilter(
    MK::ISequenceRef const& sequence, MK::IComponentChainRef const& chain, MK::IComponentRef const& component)
{
    host::model::HostModel& model = host::model::HostModel::Instance();
    EntryId const owner = host::views::EntryOf(chain);
    EntryId const componentEntry = host::views::EntryOf(component);
    EntryId const sequenceEntry = host::views::EntryOf(sequence);
    host::HostLog::Instance().Record("LT::ComponentChainActions::RemoveFilter",
        {host::model::Describe(model.Project(), sequenceEntry),
            host::model::Describe(model.Project(), componentEntry)});
    return model.Edit([&](ProjectState& state) {
        // The kNoEntry test matters because SequenceOfOwner returns that same value for an unknown
        // owner; without it, two failed lookups would compare as equal.
        if (sequenceEntry == host::model::kNoEntry || SequenceOfOwner(state, owner) != sequenceEntry)
            return false;
        std::vector<EntryId>* const components = ChainIn(state, owner);
        if (!components)
            return false;
        auto const found = std::find(components->begin(), components->end(), componentEntry);
        if (found == components->end())
            return false;
        // The id leaves the chain before its record is erased, so both places are updated
        // together.
        components->erase(found);
        state.components.erase(componentEntry);
        return true;
    });
}

}  // namespace LT::ComponentChainActions
