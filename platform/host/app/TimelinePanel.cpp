#include "app/TimelinePanel.h"

#include <memory>
#include <vector>

#include "app/PerformanceData.h"
#include "base/Reactions.h"
#include "model/HostModel.h"
#include "model/TimelineEdits.h"
#include "nql/HandlerIDs.h"
#include "tvn/EditCommands.h"

namespace host {
namespace {

using model::HostModel;
using model::ProjectState;

std::unique_ptr<NQL::Handler>& TheHandler()
{
    static auto* handler = new std::unique_ptr<NQL::Handler>;
    return *handler;
}

std::vector<model::ClipboardItem>& TheClipboard()
{
    static auto* clipboard = new std::vector<model::ClipboardItem>;
    return *clipboard;
}

model::EntryId ShownSequence(ProjectState const& state)
{
    return state.project.activeSequence;
}

std::int64_t Playhead(ProjectState const& state)
{
    auto const found = state.sequences.find(ShownSequence(state));
    return found == state.sequences.end() ? 0 : found->second.playerPosition;
}

// An undoable edit of the shown sequence.
void EditShown(bool (*change)(HostModel&, ProjectState&))
{
    HostModel& hostModel = HostModel::Instance();
    hostModel.Edit([&](ProjectState& state) { return change(hostModel, state); });
}

// A change of the shown sequence that is no edit (selection, rendered previews).
void AdjustShown(void (*change)(ProjectState&))
{
    HostModel::Instance().Adjust(change);
}

void Select(ProjectState& state, bool selected)
{
    model::SelectAllItems(state, ShownSequence(state), selected);
}

void Copy()
{
    if (ProjectState const* const state = HostModel::Instance().Project())
        TheClipboard() = model::CopySelectedItems(*state, ShownSequence(*state));
}

bool Lift(HostModel& hostModel, ProjectState& state)
{
    return model::RemoveSelectedItems(hostModel, state, ShownSequence(state));
}

// Previews are rendered over the work area, or over the whole sequence when it is empty.
void RenderPreviews(ProjectState& state)
{
    auto const found = state.sequences.find(ShownSequence(state));
    if (found == state.sequences.end())
        return;
    model::WorkArea const area = found->second.workArea;
    std::size_t segments = 0;
    for (model::RenderSegment& segment : found->second.renderSegments)
        if (segment.kind == model::kRenderSegmentBar && !segment.rendered
            && (area.out <= area.in || (segment.start < area.out && segment.end > area.in))) {
            segment.rendered = true;
            ++segments;
        }
    PerformanceData::GatherRender(segments);
}

void DeletePreviews(ProjectState& state)
{
    auto const found = state.sequences.find(ShownSequence(state));
    if (found == state.sequences.end())
        return;
    for (model::RenderSegment& segment : found->second.renderSegments)
        if (segment.kind == model::kRenderSegmentBar)
            segment.rendered = false;
}


void InstallReactions()
{
    Reactions::Instance().OnCommandEffect(TVN::kCommand_SelectAll, [] { AdjustShown([](ProjectState& state) { Select(state, true); }); });
    Reactions::Instance().OnCommandEffect(TVN::kCommand_DeselectAll, [] { AdjustShown([](ProjectState& state) { Select(state, false); }); });
    Reactions::Instance().OnCommandEffect(TVN::kCommand_Copy, &Copy);
    Reactions::Instance().OnCommandEffect(TVN::kCommand_Cut, [] {
        Copy();
        EditShown(&Lift);
    });
    Reactions::Instance().OnCommandEffect(TVN::kCommand_Clear, [] { EditShown(&Lift); });
    Reactions::Instance().OnCommandEffect(TVN::kCommand_Paste, [] {
        EditShown([](HostModel& hostModel, ProjectState& state) {
            return model::PasteItems(hostModel, state, ShownSequence(state), TheClipboard(), Playhead(state));
        });
    });
    Reactions::Instance().OnCommandEffect(TVN::kCommand_Razor, [] {
        EditShown([](HostModel& hostModel, ProjectState& state) {
            return model::RazorAt(hostModel, state, ShownSequence(state), Playhead(state));
        });
    });
    Reactions::Instance().OnCommandEffect(TVN::kCommand_RenderPreview, [] { AdjustShown(&RenderPreviews); });
    Reactions::Instance().OnCommandEffect(TVN::kCommand_DeletePreviews, [] { AdjustShown(&DeletePreviews); });
}

}  // namespace

void TimelinePanel::Open()
{
    TheClipboard().clear();
    TheHandler() = std::make_unique<NQL::Handler>(NQL::kTimelineHandlerID, "timeline");
    InstallReactions();
}

void TimelinePanel::Close()
{
    TheHandler().reset();
    TheClipboard().clear();
}

bool TimelinePanel::IsOpen()
{
    return TheHandler() != nullptr;
}

}  // namespace host
