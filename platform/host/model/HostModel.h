#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "model/ProjectState.h"
#include "model/UndoStep.h"

namespace host::model {

// The simulated host's project model: the open project (or none), its undo history and the
// media modules installed in the host. Used on the host's main thread only.
//
// An undo step keeps what its edit touched (UndoStep), and the history keeps the last
// kMaxUndoSteps of them, as a host does.
//
// Lookups answer null for an id that is not (or no longer) in the open project, which is how
// views of removed entries become empty host objects.
class HostModel {
public:
    // How many edits undo can go back; the oldest step goes when an edit would make one more.
    static constexpr std::size_t kMaxUndoSteps = 100;

    static HostModel& Instance();

    // A new entry id, never given out before in this process.
    EntryId NewId();

    // Opening replaces the open project and clears the undo history.
    void Open(ProjectState state);
    void Close();
    bool HasProject() const { return mProject.has_value(); }
    // The open project; null when there is none.
    ProjectState const* Project() const { return mProject ? &*mProject : nullptr; }

    // One undoable edit: change runs on the open project and says whether it changed anything.
    // A change that reports false, or throws, leaves the project and the history as they were.
    // False without an open project. An edit made inside another edit's change is part of it.
    bool Edit(std::function<bool(ProjectState&)> const& change);
    // The same, for one of the host actions that make up one script-level edit, which key names:
    // the change joins the last undo step when that step has the key and nothing was undone or
    // saved since, so the script-level edit is one step of the history. The step keeps the key.
    bool Edit(std::string const& joinKey, std::function<bool(ProjectState&)> const& change);
    // After a save: the project's file is path and nothing is left unsaved (no undo step).
    void MarkSaved(std::string path);
    // A change that is no edit (the playhead, say): applied to the open project as it stands, with
    // no undo step and without marking the project changed. False without an open project.
    bool Adjust(std::function<void(ProjectState&)> const& change);
    // Undo and redo leave the project's file as it is; the project is unsaved unless it is back
    // where it was saved.
    bool Undo();
    bool Redo();
    std::size_t UndoCount() const { return mUndo.size(); }
    std::size_t RedoCount() const { return mRedo.size(); }
    // The descriptions of the history's steps, from the oldest undo step to the last redo step;
    // the steps before UndoCount() are the ones undo goes back over.
    std::vector<std::string> History() const;
    // What a new undo step is described as: the host names the action that makes it.
    void DescribeStepsWith(std::function<std::string()> describe) { mDescribeStep = std::move(describe); }

    MasterClip const* FindMasterClip(EntryId id) const;
    ProjectItem const* FindProjectItem(EntryId id) const;
    Sequence const* FindSequence(EntryId id) const;
    Track const* FindTrack(EntryId id) const;
    TrackItem const* FindItem(EntryId id) const;
    Component const* FindComponent(EntryId id) const;
    // The component list of an owner (a track item or a track); null when there is no such owner.
    std::vector<EntryId> const* ChainOf(EntryId owner) const;
    EffectModule const* FindModule(EntryId id) const;

    InstalledModules const& Modules() const { return mCatalogue; }
    void SetModules(InstalledModules catalogue) { mCatalogue = std::move(catalogue); }

    MediaCatalogue const& Catalogue() const { return mMediaCatalogue; }
    void SetCatalogue(MediaCatalogue catalogue) { mMediaCatalogue = std::move(catalogue); }
    AnalysisPlugins const& Analysis() const { return mAnalysis; }
    void SetAnalysis(AnalysisPlugins analysis) { mAnalysis = std::move(analysis); }

    // Back to the state of a freshly started host: no project, no history, the default modules.
    void Reset();

private:
    HostModel();

    void ClearHistory(bool saved);
    // The unsaved flag from where the history stands.
    void UpdateDirty();
    // After undo or redo: items no longer in the project are no longer selected.
    void DropRemovedFromSelection();

    EntryId mNextId = 1;
    std::optional<ProjectState> mProject;
    std::deque<UndoStep> mUndo;
    std::vector<UndoStep> mRedo;
    // The number of undo steps at which the project is as its file holds it; none when no point
    // of the history is.
    std::optional<std::size_t> mSavedAt;
    bool mEditing = false;
    std::function<std::string()> mDescribeStep;
    InstalledModules mCatalogue;
    MediaCatalogue mMediaCatalogue;
    AnalysisPlugins mAnalysis;
};

// The analysis filters a fresh host has.
AnalysisPlugins DefaultAnalysisPlugins();

// Items of a track's list after a change: sorted by start time (then end), the list order of the host.
void SortTrackItems(ProjectState& state, Track& track);

// A component made from a module, with the module's parameters, ready to go into a chain.
Component ComponentFromModule(HostModel& model, EffectModule const& module, EntryId owner);

}  // namespace host::model
