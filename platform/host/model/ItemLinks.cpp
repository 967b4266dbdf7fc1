/*
 * Keeps links between items two-sided by setting or clearing both link fields in the project
 * state. Linking first unlinks both items, so no former partner goes on naming an item that has
 * moved to another. LinkCopies runs once the copies are in the state.
 */
#include "model/ItemLinks.h"

#include <algorithm>
#include <map>
#include <utility>

namespace host::model {

void LinkItems(ProjectState& state, EntryId video, EntryId audio)
{
    UnlinkItem(state, video);
    UnlinkItem(state, audio);
    state.items.at(video).link = audio;
    state.items.at(audio).link = video;
}

bool UnlinkItem(ProjectState& state, EntryId item)
{
    auto const found = std::as_const(state).items.find(item);
    if (found == state.items.cend() || found->second.link == kNoEntry)
        return false;
    // Read before the link is cleared, because that field is what leads to the partner.
    EntryId const partner = found->second.link;
    state.items.at(item).link = kNoEntry;
    if (std::as_const(state).items.count(partner))
        state.items.at(partner).link = kNoEntry;
    return true;
}

std::vector<EntryId> WithPartners(ProjectState const& state, std::vector<EntryId> const& items)
{
    std::vector<EntryId> all = items;
    for (EntryId id : items) {
        auto const found = state.items.find(id);
        if (found == state.items.end() || found->second.link == kNoEntry || !state.items.count(found->second.link))
            continue;
        if (std::find(all.begin(), all.end(), found->second.link) == all.end())
            all.push_back(found->second.link);
    }
    return all;
}

void LinkCopies(ProjectState& state, std::vector<CopiedItem> const& copies)
{
    // The map has to be complete before any linking, as a partner may come later in the list. With
    // 3 and 4 linked and copied as 10 and 11, 10 gets 11 and 11 gets 10; had only 3 been copied,
    // 10 would stay unlinked.
    std::map<EntryId, EntryId> copyOf;
    for (CopiedItem const& copied : copies) {
        copyOf[copied.original] = copied.copy;
        state.items.at(copied.copy).link = kNoEntry;
    }
    for (CopiedItem const& copied : copies) {
        auto const partner = copyOf.find(copied.originalLink);
        if (copied.originalLink != kNoEntry && partner != copyOf.end())
            state.items.at(copied.copy).link = partner->second;
    }
}

}  // namespace host::model
