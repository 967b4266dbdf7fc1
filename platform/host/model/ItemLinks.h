#pragma once

#include <vector>

#include "model/ProjectState.h"

namespace host::model {

// A clip's video and audio items made from one clip at one time are linked, each naming the
// other: an edit of one applies to both, until the link is broken. A link joins a video and an
// audio clip of one sequence, and an item has one link at most.

// Links the two items, breaking the links either had before.
void LinkItems(ProjectState& state, EntryId video, EntryId audio);
// Breaks the item's link, on both sides; false when it had none.
bool UnlinkItem(ProjectState& state, EntryId item);
// The items with the partners of the linked ones, in order, each once.
std::vector<EntryId> WithPartners(ProjectState const& state, std::vector<EntryId> const& items);
// An item copied by an edit (pasted, or the right half of a cut): what its original was linked to
// when it was copied.
struct CopiedItem {
    EntryId original = kNoEntry;
    EntryId originalLink = kNoEntry;
    EntryId copy = kNoEntry;
};
// A copy whose original's partner was copied by the same edit is linked to that copy; the other
// copies have no link.
void LinkCopies(ProjectState& state, std::vector<CopiedItem> const& copies);

}  // namespace host::model
