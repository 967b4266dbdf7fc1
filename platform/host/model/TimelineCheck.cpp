/*
 * Walks the project's sequences and their video and audio tracks and returns the first broken rule
 * as text, with an empty string passed up when nothing is wrong. TrackFault goes over a track's
 * items once, sorting them into spans that take room, gaps and transitions, and then compares the
 * last two with the first. The clip and parameter checks return a bare reason, which TrackFault
 * prefixes with the track and the item's index. Nothing in the state is changed.
 */
#include "model/TimelineCheck.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "model/TrackLayout.h"

namespace host::model {
namespace {

struct Span {
    std::int64_t start;
    std::int64_t end;
};

std::string Where(Track const& track, std::size_t index)
{
    return "track " + std::to_string(track.id) + " item " + std::to_string(index) + ": ";
}

std::string ParametersFault(ProjectState const& state, TrackItem const& item)
{
    for (EntryId id : item.components) {
        auto const component = state.components.find(id);
        if (component == state.components.end())
            return "a component is missing";
        // Times must rise strictly, so two keyframes at one time are a fault: 0, 10, 10 fails at
        // the third.
        for (Parameter const& parameter : component->second.params)
            for (std::size_t k = 0; k < parameter.keyframes.size(); ++k)
                if (parameter.keyframes[k].ticks < 0
                    || (k > 0 && parameter.keyframes[k - 1].ticks >= parameter.keyframes[k].ticks))
                    return "keyframes before 0 or out of time order";
    }
    return {};
}

std::string ClipFault(ProjectState const& state, TrackItem const& item)
{
    // Written as a negated test so that NaN fails as well; isfinite then turns away infinity.
    if (!(item.speed > 0.0) || !std::isfinite(item.speed))
        return "a speed that is not above 0";
    if (item.mediaIn < 0)
        return "an in-point before the media";
    if (item.childClip) {
        auto const clip = state.masterClips.find(item.childClip->masterClip);
        if (clip == state.masterClips.end())
            return "a clip of no master clip";
        // Stills, and media whose duration is 0 or less, have no end to check against. An in-point
        // equal to the duration passes.
        if (!clip->second.still && clip->second.duration > 0 && item.mediaIn > clip->second.duration)
            return "an in-point past the media's end";
    }
    return ParametersFault(state, item);
}

std::string TrackFault(ProjectState const& state, Track const& track)
{
    std::vector<Span> taken;
    std::vector<Span> gaps;
    std::vector<Span> transitions;
    for (std::size_t i = 0; i < track.items.size(); ++i) {
        auto const found = state.items.find(track.items[i]);
        // The item has to name this track in return, so an id listed on two tracks is caught on
        // one of them.
        if (found == state.items.end() || found->second.track != track.id)
            return Where(track, i) + "not an item of the track";
        TrackItem const& item = found->second;
        // A gap of no length gets past this test, but it can equal none of the holes below, which
        // all have a length.
        if (item.start < 0 || item.end < item.start || (item.kind != MK::kTrackItemType_Gap && item.end == item.start))
            return Where(track, i) + "no length, or before 0";
        if (i > 0) {
            TrackItem const& previous = state.items.at(track.items[i - 1]);
            // Order is by start, then by end for items that start together.
            if (previous.start > item.start || (previous.start == item.start && previous.end > item.end))
                return Where(track, i) + "out of time order";
        }
        Span const span {item.start, item.end};
        if (item.kind == MK::kTrackItemType_Gap) {
            gaps.push_back(span);
        } else if (item.kind == MK::kTrackItemType_Transition) {
            transitions.push_back(span);
        } else {
            // Touching is allowed: one may end at 100 and the next start there. Looking at the
            // last span is enough, since those before it are already known not to overlap.
            if (!taken.empty() && taken.back().end > item.start)
                return Where(track, i) + "overlaps the item before it";
            taken.push_back(span);
            if (std::string const fault
                = item.kind == MK::kTrackItemType_Clip ? ClipFault(state, item) : ParametersFault(state, item);
                !fault.empty())
                return Where(track, i) + fault;
        }
    }
    // Items at 10-20 and 30-40 give the holes 0-10 and 20-30. No hole follows the last item, so a
    // gap there is a fault, as are two gaps sharing one hole.
    std::vector<Span> holes;
    std::int64_t cursor = 0;
    for (Span const& span : taken) {
        if (span.start > cursor)
            holes.push_back({cursor, span.start});
        cursor = span.end;
    }
    bool const same = gaps.size() == holes.size()
        && std::equal(gaps.begin(), gaps.end(), holes.begin(),
            [](Span const& a, Span const& b) { return a.start == b.start && a.end == b.end; });
    if (!same)
        return "track " + std::to_string(track.id) + ": gaps do not match its holes";
    for (std::size_t t = 0; t < transitions.size(); ++t) {
        Span const& transition = transitions[t];
        if (t > 0 && transitions[t - 1].end > transition.start)
            return "track " + std::to_string(track.id) + ": transitions overlap";
        // Both ends count: a transition at 90-110 passes over a cut at 100, while one at 40-60
        // inside a clip at 0-100 fails.
        bool const onEdge = std::any_of(taken.begin(), taken.end(), [&transition](Span const& clip) {
            return (clip.start >= transition.start && clip.start <= transition.end)
                || (clip.end >= transition.start && clip.end <= transition.end);
        });
        if (!onEdge)
            return "track " + std::to_string(track.id) + ": a transition lies over no clip's edge";
    }
    return {};
}

}  // namespace

std::string TimelineFault(ProjectState const& state)
{
    for (EntryId sequenceId : state.project.sequences) {
        auto const sequence = state.sequences.find(sequenceId);
        if (sequence == state.sequences.end())
            return "a sequence is missing";
        if (sequence->second.playerPosition < 0)
            return "the playhead lies before 0";
        for (MediaKind media : {MediaKind::kVideo, MediaKind::kAudio})
            for (EntryId trackId : sequence->second.TracksOf(media)) {
                auto const track = state.tracks.find(trackId);
                // As with items, the track must name the sequence that lists it.
                if (track == state.tracks.end() || track->second.sequence != sequenceId)
                    return "a track is missing or of another sequence";
                if (std::string const fault = TrackFault(state, track->second); !fault.empty())
                    return fault;
            }
    }
    return {};
}

}  // namespace host::model
