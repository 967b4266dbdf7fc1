/*
 * Changes a ProjectState in place to bring in new clips, add video tracks and lay clips on a
 * sequence. New entries take their ids from the model, and each is stored twice: as an id in its
 * parent's ordered list and as a record in a table keyed by id; both must be kept in step. Placing
 * a clip checks the time range, then for the video track and perhaps the audio track tests the
 * room with IsFree, inserts the item and settles the track. The ids of sequences and tracks passed
 * in must exist, since they are looked up with at(), which throws otherwise.
 */
#include "model/ClipPlacement.h"

#include <algorithm>
#include <limits>
#include <unordered_set>
#include <utility>

#include "kelcore/utility/StringConversion.h"
#include "model/MediaTypes.h"
#include "model/TrackLayout.h"

namespace host::model {
namespace {

// Puts one item of the clip on the track; false when its room is taken or the track does not settle.
bool PlaceOn(HostModel& model, ProjectState& state, EntryId trackId, MasterClip const& clip, std::int64_t start,
    std::int64_t end, EntryId& placed)
{
    // Tested before anything is changed, so taken room leaves the state as it was. A failure of
    // SettleTrack comes after the insertion, with the item already in the state and placed already
    // set.
    if (!IsFree(state, trackId, start, end))
        return false;
    Track& track = state.tracks.at(trackId);
    TrackItem item;
    item.id = model.NewId();
    item.track = trackId;
    item.kind = MK::kTrackItemType_Clip;
    item.start = start;
    item.end = end;
    item.mediaType = MediaTypeOf(track.media);
    item.childClip = ChildClip {clip.name, clip.id};
    // The id is handed out and listed before the item is moved into the table.
    placed = item.id;
    // Added at the end of the list whatever its start time. SettleTrack runs last, when both the
    // list and the table know the item.
    track.items.push_back(item.id);
    state.items.emplace(item.id, std::move(item));
    return SettleTrack(model, state, trackId);
}

}  // namespace

EntryId AddClipToProject(HostModel& model, ProjectState& state, MasterClip clip, std::string const& keyPrefix)
{
    // Keys come from clips already in the project as well as from this function, so a fresh id
    // alone does not make the key unique; the keys in use are gathered first.
    std::unordered_set<std::string> used;
    for (auto const& entry : std::as_const(state).masterClips)
        used.insert(entry.second.key);
    clip.id = model.NewId();
    clip.key = keyPrefix + "-" + std::to_string(clip.id);
    // With prefix "clip" and id 12 the key is "clip-12"; if that is taken, "clip-12-2" is tried,
    // then "clip-12-3". The set of used keys is finite, so a free one is found.
    for (unsigned more = 2; used.count(clip.key); ++more)
        clip.key = keyPrefix + "-" + std::to_string(clip.id) + "-" + std::to_string(more);
    // Kept apart because the clip is moved into the table at the end, after its name has been read
    // for the project item.
    EntryId const id = clip.id;
    state.project.masterClips.push_back(id);
    // Without a root bin entry the clip still joins the project's list and the clip table; it just
    // gets no project item. The project item has an id of its own and refers to the clip by the
    // clip's id.
    if (std::as_const(state).projectItems.count(state.project.rootBin)) {
        ProjectItem item {model.NewId(), ProjectItemKind::kMedia, clip.name, id, {}};
        state.projectItems.at(state.project.rootBin).children.push_back(item.id);
        state.projectItems.emplace(item.id, std::move(item));
    }
    state.masterClips.emplace(id, std::move(clip));
    return id;
}

bool IsFree(ProjectState const& state, EntryId track, std::int64_t start, std::int64_t end)
{
    for (EntryId id : state.tracks.at(track).items) {
        TrackItem const& item = state.items.at(id);
        // Ranges are half open, so clips may meet: an item from 100 to 200 leaves 200 to 300 free,
        // because 200 < 200 is false, but not 199 to 300. Items for which TakesRoom is false may
        // lie anywhere in the range.
        if (TakesRoom(item) && item.start < end && start < item.end)
            return false;
    }
    return true;
}

EntryId AddVideoTrack(HostModel& model, ProjectState& state, EntryId sequenceId)
{
    Sequence const& sequence = std::as_const(state).sequences.at(sequenceId);
    kelcore::UTF16String name;
    // Takes the lowest number whose name no video track of this sequence has: beside "Video 1" and
    // "Video 3" the new track is "Video 2", yet it still goes to the end of the list. Counting the
    // tracks instead would give "Video 3" a second time.
    for (unsigned number = 1; name.empty(); ++number) {
        kelcore::UTF16String const candidate = kelcore::utility::UTF8to16("Video " + std::to_string(number));
        if (std::none_of(sequence.videoTracks.begin(), sequence.videoTracks.end(),
                [&](EntryId id) { return state.tracks.at(id).name == candidate; }))
            name = candidate;
    }
    Track track;
    track.id = model.NewId();
    track.sequence = sequenceId;
    track.media = MediaKind::kVideo;
    track.name = name;
    // Read before the track is moved into the table, as it is still needed for the sequence's list
    // and the result.
    EntryId const id = track.id;
    state.tracks.emplace(id, std::move(track));
    state.sequences.at(sequenceId).videoTracks.push_back(id);
    return id;
}

EntryId PlaceClip(HostModel& model, ProjectState& state, EntryId sequenceId, std::size_t videoIndex,
    MasterClip const& clip, std::int64_t start)
{
    // The tests run in this order so that the subtraction cannot overflow: the duration is known
    // to be above 0 by then. It also guards the sum below: with a duration of 10, a start of the
    // maximum minus 10 is accepted and ends exactly at the maximum, while one tick later is
    // refused.
    if (clip.duration <= 0 || start < 0 || start > std::numeric_limits<std::int64_t>::max() - clip.duration)
        return kNoEntry;
    std::int64_t const end = start + clip.duration;
    // A copy, not a reference, so the track lists used for both placements stay the same while
    // PlaceOn changes the state.
    Sequence const sequence = std::as_const(state).sequences.at(sequenceId);
    EntryId placed = kNoEntry;
    // The index is checked before it is used, so an index past the last video track ends here with
    // nothing changed.
    if (videoIndex >= sequence.videoTracks.size()
        || !PlaceOn(model, state, sequence.videoTracks[videoIndex], clip, start, end, placed))
        return kNoEntry;
    EntryId audio = kNoEntry;
    // A clip without audio, or an index with no audio track, is placed as video only and still
    // counts as success. When audio is due, its failure fails the whole call although the video
    // item is already in the state, so the caller has to drop the edited state on kNoEntry. The
    // audio item's id is not returned.
    if (clip.audioFrameDuration && videoIndex < sequence.audioTracks.size()
        && !PlaceOn(model, state, sequence.audioTracks[videoIndex], clip, start, end, audio))
        return kNoEntry;
    return placed;
}

}  // namespace host::model
