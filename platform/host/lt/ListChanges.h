// What the panels list (the project's entries and each sequence's tracks), taken before a change
// the object model did not ask for, and the refresh requests the host sends when it differs after.
#pragma once

#include <utility>
#include <vector>

#include "model/ProjectState.h"

namespace LT {

class ListChanges {
public:
    // Takes the lists of the open project as they are now (none when no project is open).
    ListChanges();
    // Asks the object model to rebuild the project's lists or the sequences' tracks where they
    // changed since this was made.
    void Announce() const;

private:
    struct Lists {
        std::vector<std::pair<host::model::EntryId, std::vector<host::model::EntryId>>> entries;
        std::vector<std::vector<host::model::EntryId>> tracks;
    };
    static Lists Now();

    Lists const mBefore;
};

}  // namespace LT
