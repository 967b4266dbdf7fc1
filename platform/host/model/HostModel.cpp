#include "model/HostModel.h"

#include <algorithm>

#include "model/DefaultModules.h"

namespace host::model {
namespace {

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
    return plugins;
}

EntryId HostModel::NewId()
{
    return mNextId++;
}

void HostModel::Open(ProjectState state)
{
    mProject = std::move(state);
    mUndo.clear();
    mRedo.clear();
}

void HostModel::Close()
{
    mProject.reset();
    mUndo.clear();
    mRedo.clear();
}

bool HostModel::Edit(std::function<bool(ProjectState&)> const& change)
{
    if (!mProject)
        return false;
    ProjectState edited = *mProject;
    if (!change(edited))
        return false;
    edited.project.dirty = true;
    mUndo.push_back(std::move(*mProject));
    mRedo.clear();
    mProject = std::move(edited);
    return true;
}

void HostModel::MarkSaved(std::string path)
{
    if (!mProject)
        return;
    mProject->project.path = std::move(path);
    mProject->project.dirty = false;
}

bool HostModel::Adjust(std::function<void(ProjectState&)> const& change)
{
    if (!mProject)
        return false;
    change(*mProject);
    return true;
}

bool HostModel::Undo()
{
    if (!mProject || mUndo.empty())
        return false;
    mRedo.push_back(std::move(*mProject));
    mProject = std::move(mUndo.back());
    mUndo.pop_back();
    return true;
}

bool HostModel::Redo()
{
    if (!mProject || mRedo.empty())
        return false;
    mUndo.push_back(std::move(*mProject));
    mProject = std::move(mRedo.back());
    mRedo.pop_back();
    return true;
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
    Close();
    mCatalogue = DefaultModules(*this);
    mMediaCatalogue = MediaCatalogue();
    mAnalysis = DefaultAnalysisPlugins();
}

void SortTrackItems(ProjectState& state, Track& track)
{
    std::stable_sort(track.items.begin(), track.items.end(),
        [&state](EntryId a, EntryId b) { return state.items.at(a).start < state.items.at(b).start; });
}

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
