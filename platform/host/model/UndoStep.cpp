/*
 * Records an edit as the old values of what it touched and swaps them back in on undo. Start
 * points each table at this step's journal and copies the project record, Stop detaches the
 * journals, and Apply exchanges the noted values with the current ones, giving the opposite step.
 * Absorb merges a following step into this one.
 */
#include "model/UndoStep.h"

#include <type_traits>
#include <utility>

namespace host::model {
namespace {

auto Fields(Project const& project)
{
    return std::tie(project.id, project.name, project.path, project.dirty, project.settings, project.masterClips,
        project.sequences, project.activeSequence, project.rootBin);
}

// The tables of a project in the order of UndoStep's journals.
auto Tables(ProjectState& state)
{
    return std::tie(
        state.masterClips, state.projectItems, state.sequences, state.tracks, state.items, state.components);
}
constexpr std::size_t kTables = std::tuple_size_v<decltype(Tables(std::declval<ProjectState&>()))>;

// Calls visit with each table's index, as a constant.
template <class Visit, std::size_t... I>
void EachTable(Visit&& visit, std::index_sequence<I...>)
{
    (visit(std::integral_constant<std::size_t, I>()), ...);
}
// The index arrives as an integral_constant, so a generic lambda can use its parameter as a
// template argument, as in std::get<table>.
template <class Visit>
void EachTable(Visit&& visit)
{
    EachTable(std::forward<Visit>(visit), std::make_index_sequence<kTables>());
}

}  // namespace

void UndoStep::Start(ProjectState& state)
{
    static_assert(std::tuple_size_v<Journals> == kTables, "one journal per table");
    auto const tables = Tables(state);
    // The tables are given pointers into this object, so it must stay in place until Stop.
    EachTable([&](auto table) { std::get<table>(tables).RecordInto(&std::get<table>(mJournals)); });
    mProject = state.project;
}

void UndoStep::Stop(ProjectState& state)
{
    auto const tables = Tables(state);
    EachTable([&](auto table) { std::get<table>(tables).RecordInto(nullptr); });
    // An unchanged project record is dropped, so Apply leaves that record alone.
    if (mProject && Fields(*mProject) == Fields(state.project))
        mProject.reset();
}

UndoStep UndoStep::Apply(ProjectState& state) &&
{
    UndoStep back;
    back.mDescription = std::move(mDescription);
    auto const tables = Tables(state);
    EachTable([&](auto table) {
        std::get<table>(back.mJournals) = std::get<table>(tables).Restore(std::move(std::get<table>(mJournals)));
    });
    if (mProject) {
        Project current = std::move(state.project);
        state.project = std::move(*mProject);
        state.project.path = current.path;
        state.project.dirty = current.dirty;
        back.mProject = std::move(current);
    }
    return back;
}

void UndoStep::Absorb(UndoStep&& later)
{
    EachTable([&](auto table) {
        // emplace leaves an existing entry alone: if this step noted A and the later one B, undo
        // returns to A.
        for (auto& [id, value] : std::get<table>(later.mJournals))
            std::get<table>(mJournals).emplace(id, std::move(value));
    });
    if (!mProject)
        mProject = std::move(later.mProject);
}

}  // namespace host::model
