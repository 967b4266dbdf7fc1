/*
 * Holds the open project and changes it through recorded undo steps. Edit runs a change while an
 * UndoStep records, then appends the step to mUndo or rolls the change back. Undo and Redo apply a
 * step and push the reverse it returns onto the other stack. mSavedAt is the length of mUndo that
 * matches the saved state, so comparing the two tells whether the project is dirty.
 */
#include "model/HostModel.h"

#include <algorithm>
#include <utility>

#include "model/DefaultModules.h"

namespace host::model {
namespace {

// The member pointer picks the table. The result points into the project itself, so it must not be
// kept once the entry is erased or the project is closed.
template <class Map>
typename Map::mapped_type const* Lookup(
    std::optional<ProjectState> const& project, Map ProjectState::*table, EntryId id)
{
    if (!project)
        return nullptr;
    Map const& entries = (*project).*table;
    auto const found = entries.find(id);
    return found == entries.end() ? nullptr : &found->second;
}

}  // namespace

HostModel& HostModel::Instance()
{
    static HostModel* model = new HostModel;
    return *model;
}

HostModel::HostModel() : mCatalogue(DefaultModules(*this)), mAnalysis(DefaultAnalysisPlugins()) {}

AnalysisPlugins DefaultAnalysisPlugins()
{
    AnalysisPlugins plugins;
    plugins.filters = {u"Face Detection", u"Motion", u"Shake", u"Brightness"};
    plugins.enabled = {u"Face Detection", u"Motion"};
    plugins.tagGroups = {{u"Face Detection", {{1, 2}, {3}}}, {u"Motion", {{4}}}};
    plugins.tagTexts = {{1, u"One Face"}, {2, u"Two Faces"}, {3, u"Group"}, {4, u"High Motion"}};
    return plugins;
}

EntryId HostModel::NewId()
{
    return mNextId++;
}

void HostModel::Open(ProjectState state)
{
    mProject = std::move(state);
    // A project that arrives dirty gets no saved position, so undoing every later edit still
    // leaves it dirty.
    ClearHistory(!mProject->project.dirty);
}

void HostModel::Close()
{
    mProject.reset();
    ClearHistory(false);
}

void HostModel::ClearHistory(bool saved)
{
    mUndo.clear();
    mRedo.clear();
    mSavedAt = saved ? std::optional<std::size_t>(0) : std::nullopt;
}

void HostModel::UpdateDirty()
{
    // An empty mSavedAt differs from every size and so means dirty. Saved with 3 steps, a fourth
    // edit compares 3 with 4 and is dirty; undoing it makes the project clean again.
    mProject->project.dirty = mSavedAt != mUndo.size();
}

bool HostModel::Edit(std::function<bool(ProjectState&)> const& change)
{
    return Edit(std::string(), change);
}

bool HostModel::Edit(std::string const& joinKey, std::function<bool(ProjectState&)> const& change)
{
    if (!mProject)
        return false;
    // A change that calls Edit again runs within the outer step: its join key is ignored, and the
    // outer call decides whether everything is kept.
    if (mEditing)
        return change(*mProject);
    UndoStep step;
    if (mDescribeStep)
        step.Describe(mDescribeStep());
    step.Start(*mProject);
    mEditing = true;
    bool changed = false;
    try {
        changed = change(*mProject);
    } catch (...) {
        // Cleared before the exception goes on, or every later Edit would take the nested branch
        // and record no step.
        mEditing = false;
        step.Stop(*mProject);
        std::move(step).Apply(*mProject);
        throw;
    }
    mEditing = false;
    step.Stop(*mProject);
    if (!changed) {
        // A change that reports false is rolled back too, whatever it touched, and both stacks
        // stay as they were.
        std::move(step).Apply(*mProject);
        return false;
    }
    // Joining changes the project but not the length of mUndo. If the top step is the saved state,
    // a join would therefore leave the project looking clean, so a new step starts instead.
    bool const joins = !joinKey.empty() && !mUndo.empty() && mUndo.back().JoinKey() == joinKey && mRedo.empty()
        && mSavedAt != mUndo.size();
    if (joins) {
        mUndo.back().Absorb(std::move(step));
        UpdateDirty();
        return true;
    }
    step.JoinWith(joinKey);
    // Saved at 5 and undone to 3, two new edits would reach length 5 again with different content.
    if (mSavedAt && *mSavedAt > mUndo.size())
        mSavedAt.reset();  // the saved state was one that could be redone, and redo goes now
    mRedo.clear();
    mUndo.push_back(std::move(step));
    if (mUndo.size() > kMaxUndoSteps) {
        mUndo.pop_front();
        // Dropping the oldest step moves every position down by one: 5 becomes 4. A saved state at
        // 0 can no longer be reached by undo, so it is forgotten.
        mSavedAt = mSavedAt && *mSavedAt > 0 ? std::optional<std::size_t>(*mSavedAt - 1) : std::nullopt;
    }
    UpdateDirty();
    return true;
}

void HostModel::MarkSaved(std::string path)
{
    if (!mProject)
        return;
    mProject->project.path = std::move(path);
    mSavedAt = mUndo.size();
    UpdateDirty();
}

bool HostModel::Adjust(std::function<void(ProjectState&)> const& change)
{
    if (!mProject)
        return false;
    // Starts no step and does not update the dirty flag, unlike Edit.
    change(*mProject);
    return true;
}

bool HostModel::Undo()
{
    if (!mProject || mUndo.empty())
        return false;
    UndoStep step = std::move(mUndo.back());
    mUndo.pop_back();
    // Apply consumes the step and returns its reverse, which Redo later applies in the same way.
    mRedo.push_back(std::move(step).Apply(*mProject));
    DropRemovedFromSelection();
    UpdateDirty();
    return true;
}

bool HostModel::Redo()
{
    if (!mProject || mRedo.empty())
        return false;
    UndoStep step = std::move(mRedo.back());
    mRedo.pop_back();
    mUndo.push_back(std::move(step).Apply(*mProject));
    DropRemovedFromSelection();
    UpdateDirty();
    return true;
}

// The selection is no edit, so a step does not bring it back: items the step took away leave it.
void HostModel::DropRemovedFromSelection()
{
    ProjectState const& state = *mProject;
    for (auto const& [id, sequence] : state.sequences) {
        auto const gone = [&state](EntryId item) { return state.items.count(item) == 0; };
        if (std::none_of(sequence.selection.begin(), sequence.selection.end(), gone))
            continue;
        // Fetched for change only when an item is gone; at() adds no entry, so the loop over the
        // same table can go on.
        std::vector<EntryId>& selection = mProject->sequences.at(id).selection;
        selection.erase(std::remove_if(selection.begin(), selection.end(), gone), selection.end());
    }
}

std::vector<std::string> HostModel::History() const
{
    std::vector<std::string> history;
    history.reserve(mUndo.size() + mRedo.size());
    for (UndoStep const& step : mUndo)
        history.push_back(step.Description());
    // The back of mRedo is the next step to redo, so it is read backwards. After edits A, B, C and
    // two undos, mUndo holds A and mRedo holds C, B; the list still reads A, B, C.
    for (auto step = mRedo.rbegin(); step != mRedo.rend(); ++step)
        history.push_back(step->Description());
    return history;
}

MasterClip const* HostModel::FindMasterClip(EntryId id) const
{
    return Lookup(mProject, &ProjectState::masterClips, id);
}
ProjectItem const* HostModel::FindProjectItem(EntryId id) const
{
    return Lookup(mProject, &ProjectState::projectItems, id);
}
Sequence const* HostModel::FindSequence(EntryId id) const
{
    return Lookup(mProject, &ProjectState::sequences, id);
}
Track const* HostModel::FindTrack(EntryId id) const
{
    return Lookup(mProject, &ProjectState::tracks, id);
}
TrackItem const* HostModel::FindItem(EntryId id) const
{
    return Lookup(mProject, &ProjectState::items, id);
}
Component const* HostModel::FindComponent(EntryId id) const
{
    return Lookup(mProject, &ProjectState::components, id);
}

std::vector<EntryId> const* HostModel::ChainOf(EntryId owner) const
{
    if (TrackItem const* item = FindItem(owner))
        return &item->components;
    if (Track const* track = FindTrack(owner))
        return &track->components;
    return nullptr;
}

EffectModule const* HostModel::FindModule(EntryId id) const
{
    for (EffectModule const& module : mCatalogue.modules)
        if (module.id == id)
            return &module;
    return nullptr;
}

void HostModel::Reset()
{
    // The id counter is not set back, so ids handed out before the reset do not return.
    Close();
    mCatalogue = DefaultModules(*this);
    mMediaCatalogue = MediaCatalogue();
    mAnalysis = DefaultAnalysisPlugins();
}

// Every id in the track must be present in state.items, as at() throws otherwise. Items given as
// start-end 10-20, 0-10, 10-15 end up as 0-10, 10-15, 10-20; items equal in both keep their order.
void SortTrackItems(ProjectState& state, Track& track)
{
    // Read only: sorting changes the track, not its items, so an undo step keeps just the track.
    auto const& items = std::as_const(state).items;
    // By start, and items of one start by their end, as the project reader orders them.
    std::stable_sort(track.items.begin(), track.items.end(), [&items](EntryId a, EntryId b) {
        TrackItem const& first = items.at(a);
        TrackItem const& second = items.at(b);
        return first.start < second.start || (first.start == second.start && first.end < second.end);
    });
}

// Only builds the component: the caller must still store it in the project and list it in its
// owner's components.
Component ComponentFromModule(HostModel& model, EffectModule const& module, EntryId owner)
{
    Component component;
    component.id = model.NewId();
    component.owner = owner;
    component.componentId = static_cast<std::uint32_t>(component.id);
    component.displayName = module.name;
    component.params = module.params;
    return component;
}

}  // namespace host::model
