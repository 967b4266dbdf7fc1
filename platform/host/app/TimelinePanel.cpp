/*
 * Ties the timeline and render commands to the project model. Open creates the command handler and
 * the window, shows the view and registers the reactions; these look up the active sequence when
 * they run, so they follow a change of sequence. Changes to clips go through HostModel::Edit,
 * while selection and preview changes go through Adjust. The handler, window and clipboard are
 * process-wide values, and the handler's presence alone decides whether the panel counts as open.
 */
#include "app/TimelinePanel.h"

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "app/PerformanceData.h"
#include "base/Reactions.h"
#include "model/HostModel.h"
#include "model/ItemLinks.h"
#include "model/TimelineEdits.h"
#include "nql/HandlerIDs.h"
#include "qpv/ViewIDs.h"
#include "tvn/EditCommands.h"
#include "tvn/WindowImpl.h"

namespace host {
namespace {

using model::EntryId;
using model::HostModel;
using model::ProjectState;

// The timeline's commands that act on its selection.
constexpr std::int32_t kUnlinkVideoAudioCommand = 17007;
constexpr std::int32_t kBreakApartMovieCommand = 17009;

// The pointer object is allocated once and never deleted, so no static destructor touches the
// handler at process exit; Close empties it instead.
std::unique_ptr<NQL::Handler>& TheHandler()
{
    static auto* handler = new std::unique_ptr<NQL::Handler>;
    return *handler;
}

// The panel's window, the timeline view of the workspace.
std::unique_ptr<TVN::WindowImpl>& TheWindow()
{
    static auto* window = new std::unique_ptr<TVN::WindowImpl>;
    return *window;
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

// Falls back to 0 when there is no active sequence; Paste and Razor both take their time from
// here.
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

// Replaces the clipboard's content rather than adding to it; without a project the earlier content
// stays.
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
    // An area whose out is not after its in counts as empty and lets all segments through. With an
    // area of 100 to 200, a segment from 50 to 100 only touches it and is skipped, while one from
    // 150 to 250 is rendered whole.
    model::WorkArea const area = found->second.workArea;
    // Counts just the segments that change here, so a second run over the same area reports 0.
    std::size_t segments = 0;
    for (model::RenderSegment& segment : found->second.renderSegments)
        if (segment.kind == model::kRenderSegmentBar && !segment.rendered
            && (area.out <= area.in || (segment.start < area.out && segment.end > area.in))) {
            segment.rendered = true;
            ++segments;
        }
    PerformanceData::GatherRender(segments);
}

// Unlike rendering, this ignores the work area and marks the bar segments of the whole sequence as
// not rendered.
void DeletePreviews(ProjectState& state)
{
    auto const found = state.sequences.find(ShownSequence(state));
    if (found == state.sequences.end())
        return;
    for (model::RenderSegment& segment : found->second.renderSegments)
        if (segment.kind == model::kRenderSegmentBar)
            segment.rendered = false;
}

// The selected clips of the shown sequence lose their links; refused when none had one.
bool UnlinkSelected()
{
    HostModel& hostModel = HostModel::Instance();
    return hostModel.Edit([](ProjectState& state) {
        auto const shown = std::as_const(state).sequences.find(ShownSequence(state));
        if (shown == state.sequences.cend())
            return false;
        bool unlinked = false;
        // Walks a copy of the selection, so the loop does not depend on what UnlinkItem does to
        // the state. The call stands before the ||, so each selected clip is unlinked even after
        // an earlier one succeeded.
        for (EntryId id : std::vector<EntryId>(shown->second.selection))
            unlinked = model::UnlinkItem(state, id) || unlinked;
        return unlinked;
    });
}

// The instant movie a selected clip belongs to (the sequence's automatic-movie clips) becomes
// clips of their own; refused when no selected clip is part of one.
bool BreakApartSelectedMovie()
{
    HostModel& hostModel = HostModel::Instance();
    return hostModel.Edit([](ProjectState& state) {
        auto const shown = std::as_const(state).sequences.find(ShownSequence(state));
        if (shown == state.sequences.cend())
            return false;
        std::vector<EntryId> const& selection = shown->second.selection;
        bool const inMovie = std::any_of(selection.begin(), selection.end(),
            [&state](EntryId id) { return std::as_const(state).items.at(id).autoEditMovie; });
        if (!inMovie)
            return false;
        // A copy of the sequence keeps the track lists steady while items are changed through the
        // mutable state.
        model::Sequence const sequence = shown->second;
        // Clears the mark on the whole sequence, not just on the selection: with one of five
        // marked clips selected, all five are released. Items without the mark are only read.
        for (model::MediaKind media : {model::MediaKind::kVideo, model::MediaKind::kAudio})
            for (EntryId track : sequence.TracksOf(media))
                for (EntryId id : std::as_const(state).tracks.at(track).items)
                    if (std::as_const(state).items.at(id).autoEditMovie)
                        state.items.at(id).autoEditMovie = false;
        return true;
    });
}

// EditShown drops the result of Edit, so Cut, Clear, Paste and Razor report nothing back; the two
// attempts at the end return it and can thus be refused.
void InstallReactions()
{
    Reactions::Instance().OnCommandEffect(TVN::kCommand_SelectAll, [] { AdjustShown([](ProjectState& state) { Select(state, true); }); });
    Reactions::Instance().OnCommandEffect(TVN::kCommand_DeselectAll, [] { AdjustShown([](ProjectState& state) { Select(state, false); }); });
    Reactions::Instance().OnCommandEffect(TVN::kCommand_Copy, &Copy);
    Reactions::Instance().OnCommandEffect(TVN::kCommand_Cut, [] {
        // Must come before the removal, which takes away the selected items the clipboard is
        // filled from.
        Copy();
        EditShown(&Lift);
    });
    Reactions::Instance().OnCommandEffect(TVN::kCommand_Clear, [] { EditShown(&Lift); });
    Reactions::Instance().OnCommandEffect(TVN::kCommand_Paste, [] {
        // The clipboard and the playhead are read when the command runs, not when the reaction is
        // installed.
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
    Reactions::Instance().OnCommandAttempt(kUnlinkVideoAudioCommand, &UnlinkSelected);
    Reactions::Instance().OnCommandAttempt(kBreakApartMovieCommand, &BreakApartSelectedMovie);
}

}  // namespace

void TimelinePanel::Open()
{
    TheClipboard().clear();
    TheHandler() = std::make_unique<NQL::Handler>(NQL::kTimelineHandlerID, "timeline");
    TheWindow() = std::make_unique<TVN::WindowImpl>("timeline");
    // The view gets a plain pointer while the window stays owned here, so the window must live as
    // long as the view is open.
    QPV::ViewFactory::Instance().OpenView(QPV::kTimelineViewID, TheWindow().get());
    InstallReactions();
}

void TimelinePanel::Close()
{
    // The view is closed before its window is destroyed, so it is not left open on a dead pointer.
    QPV::ViewFactory::Instance().CloseView(QPV::kTimelineViewID);
    TheWindow().reset();
    TheHandler().reset();
    TheClipboard().clear();
}

bool TimelinePanel::IsOpen()
{
    return TheHandler() != nullptr;
}

}  // namespace host
