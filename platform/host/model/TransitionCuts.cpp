/*
 * Keeps transitions on their cuts across an edit, in two phases. The constructor, run before the
 * edit, ties each transition to one clip edge within its span and stores ids and times, not
 * references, so the anchors outlive changes to the state. Follow, run after it, looks the clips
 * up again, shifts or trims each transition from its noted span, and removes those left without a
 * valid place, first for lost cuts and then for overlaps.
 */
#include "model/TransitionCuts.h"

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <utility>

#include "model/HostModel.h"
#include "model/TrackLayout.h"

namespace host::model {
namespace {

struct Span {
    std::int64_t start;
    std::int64_t end;
};

// The clips that end and start at a time of a track.
struct Edge {
    EntryId before = kNoEntry;
    EntryId after = kNoEntry;
    bool IsCut() const { return before != kNoEntry && after != kNoEntry; }
};

// How far the time lies from the span's middle, doubled so that it stays whole.
__int128 FromMiddle(Span const& span, std::int64_t at)
{
    // For the span 10-15, time 12 gives 1 and time 15 gives 5. 128 bits keep the doubling from
    // overflowing.
    __int128 const twice = static_cast<__int128>(at) * 2 - span.start - span.end;
    return twice < 0 ? -twice : twice;
}

// The clip of the track with that id as it is now; null when it is gone or elsewhere.
TrackItem const* ClipOn(ProjectState const& state, EntryId id, EntryId track)
{
    auto const found = state.items.find(id);
    if (found == state.items.end() || found->second.track != track || !TakesRoom(found->second))
        return nullptr;
    return &found->second;
}

}  // namespace

TransitionCuts::TransitionCuts(ProjectState const& state, std::vector<EntryId> const& tracks)
{
    for (EntryId trackId : tracks) {
        auto const track = state.tracks.find(trackId);
        if (track == state.tracks.end())
            continue;
        std::map<std::int64_t, Edge> edges;
        std::vector<EntryId> transitions;
        for (EntryId id : track->second.items) {
            TrackItem const& item = state.items.at(id);
            if (item.kind == MK::kTrackItemType_Transition) {
                transitions.push_back(id);
            } else if (TakesRoom(item)) {
                // Clips 0-50 and 50-90 share the entry at 50, which makes it a cut; 0 and 90 have
                // one side only.
                edges[item.end].before = id;
                edges[item.start].after = id;
            }
        }
        for (EntryId id : transitions) {
            TrackItem const& transition = state.items.at(id);
            Span const span {transition.start, transition.end};
            std::optional<std::pair<std::int64_t, Edge>> chosen;
            for (auto at = edges.lower_bound(span.start); at != edges.end() && at->first <= span.end; ++at) {
                // A cut beats a lone clip edge at whatever distance; among equals the nearer wins,
                // and a tie keeps the earlier. In span 40-60, cuts at 42 and 55 score 16 and 10,
                // so 55 is chosen.
                bool const better = !chosen || (at->second.IsCut() && !chosen->second.IsCut())
                    || (at->second.IsCut() == chosen->second.IsCut()
                        && FromMiddle(span, at->first) < FromMiddle(span, chosen->first));
                if (better)
                    chosen = *at;
            }
            // A transition with no clip edge in its span gets no anchor, so Follow does not shift
            // it.
            if (chosen)
                mAnchors.push_back({id, trackId, chosen->second.before, chosen->second.after, chosen->first,
                    transition.start, transition.end});
        }
    }
}

void TransitionCuts::Follow(ProjectState& state) const
{
    ProjectState const& reading = std::as_const(state);
    std::vector<EntryId> gone;
    std::set<EntryId> tracks;
    for (Anchor const& anchor : mAnchors) {
        auto const found = reading.items.find(anchor.transition);
        if (found == reading.items.end())
            continue;
        tracks.insert(anchor.track);
        TrackItem const* const before = ClipOn(reading, anchor.before, anchor.track);
        TrackItem const* const after = ClipOn(reading, anchor.after, anchor.track);
        if ((anchor.before != kNoEntry && !before) || (anchor.after != kNoEntry && !after)) {
            gone.push_back(anchor.transition);
            continue;
        }
        // A chosen edge has a clip on at least one side, so before is set when after is null.
        std::int64_t const cut = after ? after->start : before->end;
        Span moved {anchor.start, anchor.end};
        std::int64_t delta = 0;
        // The shift is measured from the noted cut: a cut moved from 100 to 130 takes the span
        // 90-110 to 120-140. An overflow counts as not fitting.
        bool const fits = (!before || before->end == cut) && !__builtin_sub_overflow(cut, anchor.cut, &delta)
            && !__builtin_add_overflow(moved.start, delta, &moved.start)
            && !__builtin_add_overflow(moved.end, delta, &moved.end);
        if (fits && before)
            moved.start = std::max(moved.start, before->start);
        if (fits && after)
            moved.end = std::min(moved.end, after->end);
        if (!fits || moved.start < 0 || moved.start >= moved.end || cut < moved.start || cut > moved.end) {
            gone.push_back(anchor.transition);
            continue;
        }
        if (moved.start != found->second.start || moved.end != found->second.end) {
            TrackItem& transition = state.items.at(anchor.transition);
            transition.start = moved.start;
            transition.end = moved.end;
        }
    }
    // These go before the overlap check, or a transition about to vanish could push out one that
    // stays.
    EraseItems(state, gone);

    // Transitions never overlap: of two that now would, the later one goes.
    gone.clear();
    for (EntryId trackId : tracks) {
        Track& track = state.tracks.at(trackId);
        SortTrackItems(state, track);
        std::optional<std::int64_t> reached;
        for (EntryId id : std::as_const(track).items) {
            TrackItem const& item = reading.items.at(id);
            if (item.kind != MK::kTrackItemType_Transition)
                continue;
            // A removed transition does not extend reached: of 90-110, 105-120 and 115-130 only
            // the second goes. Touching ends are allowed.
            if (reached && item.start < *reached)
                gone.push_back(id);
            else
                reached = item.end;
        }
    }
    EraseItems(state, gone);
}

}  // namespace host::model
