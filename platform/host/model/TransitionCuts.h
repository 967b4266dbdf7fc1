#pragma once

#include <cstdint>
#include <vector>

#include "model/ProjectState.h"

namespace host::model {

// Which cut each transition of some tracks lies over, noted before an edit moves items, so that
// after the edit each transition moves with its cut, or goes when its cut went.
//
// A transition belongs to one clip edge inside its span: a cut between two clips where there is
// one (the one nearest its middle), else the start or end of a single clip. After the edit the
// edge is where the clip after it starts now (or the clip before it ends, for an end with
// nothing after it); the cut is gone when a clip at it was removed, put on another track, or no
// longer meets the other clip there. A transition whose cut moved moves by as much; one whose cut
// went is removed. A moved transition that would start before the clip before its cut or end
// after the clip after it is shortened to them, and removed when its edge would no longer lie in
// it, it would start before 0, or it would overlap another transition. Where the edit moved a
// transition itself, it is placed from where it was noted, so it never moves twice.
class TransitionCuts {
public:
    // Notes the transitions of the tracks as they lie now.
    TransitionCuts(ProjectState const& state, std::vector<EntryId> const& tracks);

    // After the edit; removed transitions go with their components.
    void Follow(ProjectState& state) const;

private:
    struct Anchor {
        EntryId transition = kNoEntry;
        EntryId track = kNoEntry;
        EntryId before = kNoEntry;  // the clip that ends at the cut, or none
        EntryId after = kNoEntry;   // the clip that starts at it, or none
        std::int64_t cut = 0;
        std::int64_t start = 0;  // the transition's span then
        std::int64_t end = 0;
    };

    std::vector<Anchor> mAnchors;
};

}  // namespace host::model
