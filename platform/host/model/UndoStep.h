#pragma once

#include <optional>
#include <string>
#include <tuple>

#include "model/ProjectState.h"

namespace host::model {

// What one edit changed: the values the entries it touched had before it, and the project
// record when the edit changed that. It costs what the edit touched, not a copy of the project.
class UndoStep {
public:
    // Notes what changes of state change from now on, until Stop.
    void Start(ProjectState& state);
    void Stop(ProjectState& state);
    // Puts the noted values back and returns the step that goes back again. The project's file
    // and its unsaved flag are not part of a step: they stay as state has them.
    UndoStep Apply(ProjectState& state) &&;

    // What the host's history shows for the step: the action that made it. The step that goes
    // back again keeps it.
    std::string const& Description() const { return mDescription; }
    void Describe(std::string description) { mDescription = std::move(description); }

    // The script-level edit the step belongs to: a later edit of the same one joins the step
    // (see HostModel::Edit). Empty for a step of its own.
    std::string const& JoinKey() const { return mJoinKey; }
    void JoinWith(std::string key) { mJoinKey = std::move(key); }
    // Makes this step undo the later one too, which was made right after it: for each entry the
    // value before this step stays, the later step's is taken for entries only it touched.
    void Absorb(UndoStep&& later);

private:
    // One journal per table of ProjectState, in the order of ProjectState's tables.
    using Journals
        = std::tuple<EntryTable<MasterClip>::Journal, EntryTable<ProjectItem>::Journal, EntryTable<Sequence>::Journal,
            EntryTable<Track>::Journal, EntryTable<TrackItem>::Journal, EntryTable<Component>::Journal>;

    Journals mJournals;
    std::optional<Project> mProject;
    std::string mDescription;
    std::string mJoinKey;
};

}  // namespace host::model
