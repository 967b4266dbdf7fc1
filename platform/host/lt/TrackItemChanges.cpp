/*
 * Edits the contents of tracks inside HostModel::Edit or edit::EditClips, where a false result
 * refuses the whole edit, so a step may fail after earlier ones have already altered the state.
 * Edits that remove items share one order: copy the items, capture the transition cuts, erase,
 * close the holes if asked, let the cuts follow, then settle the touched tracks. Transitions are
 * instead checked completely before anything is inserted.
 */
#include "lt/TrackItemChanges.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "base/HostLog.h"
#include "kelcore/utility/StringConversion.h"
#include "lt/EditSupport.h"
#include "mk/IMasterClip.h"
#include "mk/IProject.h"
#include "mk/ISequence.h"
#include "mk/ITrack.h"
#include "mk/ITrackItem.h"
#include "mk/views/SelectionViews.h"
#include "mk/views/Views.h"
#include "model/ItemLinks.h"
#include "model/MediaTypes.h"
#include "model/TrackLayout.h"
#include "model/TransitionCuts.h"
#include "nr/ModuleViews.h"

namespace LT::SequenceActions {
namespace {

using host::model::EntryId;
using host::model::HostModel;
using host::model::kNoEntry;
using host::model::ProjectState;
using host::model::TrackItem;

// 2^63: the first length a tick count cannot hold.
constexpr double kTickLimit = 9223372036854775808.0;

// The components every clip has from the start.
bool IsFixed(kelcore::UTF16String const& name)
{
    // Matched by display name, exactly and with case, so a component named in any other way counts
    // as added by the user.
    static char16_t const* const kFixed[] = {u"Motion", u"Opacity", u"Volume", u"Channel Volume"};
    return std::any_of(std::begin(kFixed), std::end(kFixed), [&name](char16_t const* fixed) { return name == fixed; });
}

// Moves every item of the track that starts at or after the time by the offset.
bool ShiftFrom(ProjectState& state, EntryId track, std::int64_t from, std::int64_t offset)
{
    // Only the start decides: an item that begins before the time and reaches past it stays put.
    for (EntryId id : std::as_const(state).tracks.at(track).items) {
        if (std::as_const(state).items.at(id).start < from)
            continue;
        TrackItem& item = state.items.at(id);
        // A failed shift can leave earlier items already moved, so a caller has to pass the false
        // on and have the edit refused.
        if (!edit::Shift(item.start, offset) || !edit::Shift(item.end, offset))
            return false;
    }
    return true;
}

}  // namespace

bool ClearTrackItemEffects(MK::ISequenceRef const& sequence, MK::ITrackItemSelectionRef const& selection, bool fixed,
    bool flag2, bool added, bool flag4, bool flag5, bool flag6)
{
    return edit::EditClips("LT::SequenceActions::ClearTrackItemEffects", sequence, selection,
        {edit::Flags({fixed, flag2, added, flag4, flag5, flag6})},
        [fixed, added](ProjectState& state, EntryId id, std::set<EntryId>&) {
            std::vector<EntryId> kept;
            std::vector<EntryId> removed;
            for (EntryId component : std::as_const(state).items.at(id).components) {
                // A component id without an entry in the component table counts as added, not
                // fixed.
                auto const found = std::as_const(state).components.find(component);
                bool const isFixed = found != state.components.cend() && IsFixed(found->second.displayName);
                (isFixed ? fixed : added) ? removed.push_back(component) : kept.push_back(component);
            }
            // With fixed off and added on, a clip holding Motion and a blur keeps Motion and loses
            // the blur. The clip's list is replaced along with the erasing, so it keeps no id of
            // an erased component, and the kept ones stay in order.
            if (!removed.empty()) {
                state.items.at(id).components = kept;
                for (EntryId component : removed)
                    state.components.erase(component);
            }
            // True even when nothing was removed, so a clip without matching effects does not
            // refuse the edit for the others.
            return true;
        },
        edit::Partners::kStay);
}

bool RenameTrackItem(MK::ISequenceRef const& sequence, MK::ITrackItemRef const& item, MK::ITrackItemGroupRef const&,
    kelcore::UTF16String const& name)
{
    EntryId const sequenceEntry = host::views::EntryOf(sequence);
    EntryId const itemEntry = host::views::EntryOf(item);
    host::HostLog::Instance().Record("LT::SequenceActions::RenameTrackItem",
        {edit::DescribeEntry(sequenceEntry), edit::DescribeEntry(itemEntry), kelcore::utility::UTF16toStdString(name)});
    return HostModel::Instance().Edit([&](ProjectState& state) {
        // The order matters: AreClipsOf must accept the item before items.at looks it up, and the
        // child clip must exist before its name is written below.
        if (name.empty() || !edit::AreClipsOf(std::as_const(state), {itemEntry}, sequenceEntry)
            || !std::as_const(state).items.at(itemEntry).childClip)
            return false;
        // Only this item's child clip takes the name; the master clip keeps its own.
        state.items.at(itemEntry).childClip->name = name;
        return true;
    });
}

bool RemoveItems(MK::ISequenceRef const& sequence, MK::ITrackItemSelectionRef const& selection, bool flag1, bool flag2,
    bool ripple, MK::IProjectRef const& project)
{
    EntryId const sequenceEntry = host::views::EntryOf(sequence);
    std::vector<EntryId> const selected = host::views::EntriesOf(selection);
    host::HostLog::Instance().Record("LT::SequenceActions::RemoveItems",
        {edit::DescribeEntry(sequenceEntry), edit::DescribeItems(selected), edit::Flags({flag1, flag2, ripple}),
            edit::DescribeEntry(host::views::EntryOf(project))});
    return HostModel::Instance().Edit([&](ProjectState& state) {
        // Only the clips the caller selected are checked against the sequence; partners are added
        // afterwards and are removed without this test.
        if (!edit::AreClipsOf(std::as_const(state), selected, sequenceEntry))
            return false;
        // A linked clip goes with its partner.
        std::vector<EntryId> const items = host::model::WithPartners(state, selected);
        std::set<EntryId> tracks;
        // Full copies, because the ripple needs each item's track and times after EraseItems has
        // taken the originals out of the state.
        std::vector<std::pair<EntryId, TrackItem>> gone;
        for (EntryId id : items) {
            TrackItem const& item = std::as_const(state).items.at(id);
            tracks.insert(item.track);
            gone.emplace_back(id, item);
        }
        // Built while the items are still in place, since it has to see the cuts as they were
        // before the removal.
        host::model::TransitionCuts const cuts(state, {tracks.begin(), tracks.end()});
        host::model::EraseItems(state, items);
        if (ripple) {
            // Latest first, so each close-up moves only what lies after its own hole.
            std::sort(
                gone.begin(), gone.end(), [](auto const& a, auto const& b) { return a.second.start > b.second.start; });
            // Take A 10-20, D 20-30, B 30-40 and C 40-50, with A and B removed. Closing B moves C
            // to 30, then closing A moves D to 10 and C to 20. Starting with A would put C at 30,
            // before B's old end of 40, and B's hole would stay open. Each hole closes only on its
            // own track.
            for (auto const& [id, item] : gone)
                if (!ShiftFrom(state, item.track, item.end, item.start - item.end))
                    return false;
        }
        // Runs after all moves, so the transitions are matched to where the clips finally lie.
        cuts.Follow(state);
        return edit::Settle(state, tracks, {});
    });
}

bool RippleDeleteEmptyItem(MK::ISequenceRef const& sequence, MK::ITrackItemRef const& gap)
{
    EntryId const sequenceEntry = host::views::EntryOf(sequence);
    EntryId const gapEntry = host::views::EntryOf(gap);
    host::HostLog::Instance().Record("LT::SequenceActions::RippleDeleteEmptyItem",
        {edit::DescribeEntry(sequenceEntry), edit::DescribeEntry(gapEntry)});
    return HostModel::Instance().Edit([&](ProjectState& state) {
        auto const found = std::as_const(state).items.find(gapEntry);
        // The kNoEntry test keeps an empty sequence reference from matching a gap that belongs to
        // no sequence.
        if (found == state.items.cend() || found->second.kind != MK::kTrackItemType_Gap || sequenceEntry == kNoEntry
            || host::model::SequenceOfItem(state, gapEntry) != sequenceEntry)
            return false;
        // A copy, because erasing the gap below invalidates the iterator.
        TrackItem const item = found->second;
        host::model::TransitionCuts const cuts(state, {item.track});
        host::model::EraseItems(state, {gapEntry});
        // A gap of 100-250 gives an offset of -150, so the item starting at 250 moves to 100.
        if (!ShiftFrom(state, item.track, item.end, item.start - item.end))
            return false;
        cuts.Follow(state);
        return edit::Settle(state, {item.track}, {});
    });
}

std::int32_t ApplyTransition(MK::ISequenceRef const& sequence, MK::ITrackRef const& track,
    NR::ITransitionModuleRef const& module, kelmediatypes::TickTime const& edge,
    kelmediatypes::TickTime const& duration, float alignment, bool flag1, bool flag2, bool flag3)
{
    HostModel& model = HostModel::Instance();
    EntryId const sequenceEntry = host::views::EntryOf(sequence);
    EntryId const trackEntry = host::views::EntryOf(track);
    EntryId const moduleEntry = host::views::EntryOf(module);
    host::HostLog::Instance().Record("LT::SequenceActions::ApplyTransition",
        {edit::DescribeEntry(sequenceEntry), edit::DescribeEntry(trackEntry),
            module ? kelcore::utility::UTF16toStdString(module->GetDisplayName()) : std::string("(none)"),
            std::to_string(edge.GetTicks()), std::to_string(duration.GetTicks()), std::to_string(alignment),
            edit::Flags({flag1, flag2, flag3})});
    host::model::EffectModule const* const effect = model.FindModule(moduleEntry);
    // Written as a negated range test so that a NaN alignment is refused too.
    if (!effect || duration.GetTicks() <= 0 || !(alignment >= 0.0f && alignment <= 1.0f))
        return kTransitionRefused;
    bool const placed = model.Edit([&](ProjectState& state) {
        auto const found = std::as_const(state).tracks.find(trackEntry);
        if (found == state.tracks.cend() || found->second.sequence != sequenceEntry || sequenceEntry == kNoEntry)
            return false;
        bool atClipEdge = false;
        for (EntryId id : found->second.items) {
            TrackItem const& item = std::as_const(state).items.at(id);
            // The match is exact to the tick; an edge time one tick away from a clip's start or
            // end is refused.
            if (item.kind == MK::kTrackItemType_Clip && (item.start == edge.GetTicks() || item.end == edge.GetTicks()))
                atClipEdge = true;
        }
        if (!atClipEdge)
            return false;
        TrackItem transition;
        transition.id = model.NewId();
        transition.track = trackEntry;
        transition.kind = MK::kTrackItemType_Transition;
        // The part before the edge is at most the duration, but in double precision a duration
        // near 2^63 ticks rounds up past what a tick count holds.
        double const before = std::trunc(static_cast<double>(duration.GetTicks()) * alignment);
        if (!(before < kTickLimit))
            return false;
        transition.start = edge.GetTicks() - static_cast<std::int64_t>(before);
        // The end is first set to the start and then shifted by the whole duration, so rounding
        // the first part never changes the length.
        if (!edit::Shift(transition.end = transition.start, duration.GetTicks()) || transition.start < 0)
            return false;
        for (EntryId id : found->second.items) {
            TrackItem const& other = std::as_const(state).items.at(id);
            // Touching is allowed: beside 950-1051, another transition may start at 1051 or end at
            // 950.
            if (other.kind == MK::kTrackItemType_Transition && other.start < transition.end
                && transition.start < other.end)
                return false;
        }
        transition.mediaType = host::model::MediaTypeOf(found->second.media);
        host::model::Component component = host::model::ComponentFromModule(model, *effect, transition.id);
        transition.components.push_back(component.id);
        // The component is owned by the transition's id and has to be in the component table as
        // well as in the item's list, since the item holds only the id.
        state.components.emplace(component.id, component);
        state.items.emplace(transition.id, transition);
        host::model::Track& target = state.tracks.at(trackEntry);
        target.items.push_back(transition.id);
        // The new item was appended at the end, so the list has to be put back in order.
        host::model::SortTrackItems(state, target);
        return true;
    });
    return placed ? 0 : kTransitionRefused;
}

}  // namespace LT::SequenceActions
