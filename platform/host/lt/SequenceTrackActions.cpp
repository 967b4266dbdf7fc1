/*
 * Adds and removes tracks of a sequence in three groups, video, audio and submix, inside one
 * sequenceedit::Apply per call. Both actions log the call first, then check all three groups
 * before touching the model, so a bad argument for one group leaves the others unchanged too. The
 * per-group arguments are packed into arrays that run in the order of kGroups, and the same index
 * ties them together.
 */
#include <algorithm>
#include <string>
#include <utility>

#include "kelcore/utility/StringConversion.h"
#include "lt/SequenceActions.h"
#include "lt/SequenceEdit.h"
#include "model/TimelineEdits.h"

namespace LT::SequenceActions {
namespace {

using host::model::EntryId;
using host::model::MediaKind;
using host::model::ProjectState;
using host::model::Sequence;
using host::model::Track;

// The most tracks one group of a sequence holds, as in the host's track dialog.
constexpr std::uint64_t kMaxTracksPerGroup = 99;

// Audio and submix tracks share the sequence's one audio list and differ only in the track's
// submix flag.
enum class Group { kVideo, kAudio, kSubmix };

struct GroupOf {
    Group group;
    char const* prefix;  // added tracks are named prefix and a number
};
// The order is a contract: AddTracks and RemoveTracks index their argument arrays by position in
// this table, so a reordering here must be repeated there.
constexpr GroupOf kGroups[] = {{Group::kVideo, "Video "}, {Group::kAudio, "Audio "}, {Group::kSubmix, "Submix "}};

MediaKind MediaOf(Group group)
{
    return group == Group::kVideo ? MediaKind::kVideo : MediaKind::kAudio;
}

// The tracks of the group, in the sequence's order.
std::vector<EntryId> TracksIn(ProjectState const& state, Sequence const& sequence, Group group)
{
    std::vector<EntryId> tracks;
    // Video tracks pass without a look at the flag; in the audio list the flag must match the
    // group asked for. With A1, A2, S1 in the list, the audio group gives A1, A2 and the submix
    // group gives S1.
    for (EntryId id : sequence.TracksOf(MediaOf(group)))
        if (group == Group::kVideo || state.tracks.at(id).submix == (group == Group::kSubmix))
            tracks.push_back(id);
    return tracks;
}

bool KnownChannelType(NF::AudioChannelType type)
{
    return type == NF::kAudioChannelType_Mono || type == NF::kAudioChannelType_Stereo
        || type == NF::kAudioChannelType_51;
}

// The first name of the form prefix + number that no track of the media has.
kelcore::UTF16String FreeName(ProjectState const& state, Sequence const& sequence, MediaKind media, char const* prefix)
{
    // Gaps are filled first: with "Audio 1" and "Audio 3" taken, the result is "Audio 2". The
    // search ends because a sequence has finitely many tracks.
    for (unsigned number = 1;; ++number) {
        kelcore::UTF16String const name = kelcore::utility::UTF8to16(prefix + std::to_string(number));
        std::vector<EntryId> const& tracks = sequence.TracksOf(media);
        if (std::none_of(tracks.begin(), tracks.end(), [&](EntryId id) { return state.tracks.at(id).name == name; }))
            return name;
    }
}

void AddTracksTo(ProjectState& state, Sequence& sequence, GroupOf const& group, std::uint64_t count,
    NF::AudioChannelType type, std::uint64_t placement)
{
    host::model::HostModel& model = host::model::HostModel::Instance();
    MediaKind const media = MediaOf(group.group);
    std::vector<EntryId>& list = sequence.TracksOf(media);
    // A snapshot from before the insertions; only its first and last ids are used, to find the
    // edges of the group in the shared list.
    std::vector<EntryId> const existing = TracksIn(state, sequence, group.group);
    // Placed as a block among the tracks of their own group; submix tracks follow the audio tracks.
    auto at = list.end();
    if (placement == kTrackPlacement_BeforeFirst && !existing.empty())
        at = std::find(list.begin(), list.end(), existing.front());
    else if (!existing.empty())
        at = std::find(list.begin(), list.end(), existing.back()) + 1;
    else if (group.group == Group::kAudio)
        at = std::find_if(
            list.begin(), list.end(), [&](EntryId id) { return std::as_const(state).tracks.at(id).submix; });
    // Kept as an index because each insert invalidates iterators into the list. With A1, A2, S1
    // and two audio tracks added after the last, position is 2, then 3, which gives A1, A2, new,
    // new, S1.
    std::size_t position = static_cast<std::size_t>(at - list.begin());
    for (std::uint64_t i = 0; i < count; ++i) {
        Track track;
        track.id = model.NewId();
        track.sequence = sequence.id;
        track.media = media;
        // Looked up anew for each track, so it sees the names given earlier in this loop; that is
        // why each track must be in both state.tracks and the list before the next round.
        track.name = FreeName(state, sequence, media, group.prefix);
        track.channelType = type;
        track.submix = group.group == Group::kSubmix;
        EntryId const id = track.id;
        state.tracks.emplace(id, std::move(track));
        list.insert(list.begin() + static_cast<std::ptrdiff_t>(position++), id);
    }
}

// The tracks a removal takes from the group; false for a removal the host does not know.
bool TracksToRemove(ProjectState const& state, Sequence const& sequence, Group group, std::uint32_t removal,
    std::uint64_t index, std::vector<EntryId>& out)
{
    std::vector<EntryId> const tracks = TracksIn(state, sequence, group);
    switch (removal) {
    case kTrackRemoval_None:
        return true;
    case kTrackRemoval_AllEmpty:
        for (EntryId id : tracks) {
            Track const& track = state.tracks.at(id);
            // A track that has a role stays even when it holds no items.
            if (track.items.empty() && track.role == host::model::TrackRole::kNone)
                out.push_back(id);
        }
        return true;
    case kTrackRemoval_AtIndex:
        // The index counts within the group, not within the media's list: submix index 0 is the
        // first submix track even when audio tracks precede it.
        if (index >= tracks.size())
            return false;
        out.push_back(tracks[static_cast<std::size_t>(index)]);
        return true;
    default:
        return false;
    }
}

}  // namespace

bool AddTracks(MK::ISequenceRef sequence, std::uint64_t videoCount, std::uint64_t videoPlacement,
    std::uint64_t audioCount, NF::AudioChannelType audioType, std::uint64_t audioPlacement, std::uint64_t submixCount,
    NF::AudioChannelType submixType, std::uint64_t submixPlacement)
{
    sequenceedit::Record("LT::SequenceActions::AddTracks",
        {sequenceedit::Name(sequence), std::to_string(videoCount), std::to_string(videoPlacement),
            std::to_string(audioCount), std::to_string(audioType), std::to_string(audioPlacement),
            std::to_string(submixCount), std::to_string(submixType), std::to_string(submixPlacement)});
    std::uint64_t const counts[] = {videoCount, audioCount, submixCount};
    std::uint64_t const placements[] = {videoPlacement, audioPlacement, submixPlacement};
    // Callers cannot choose a type for video tracks; the stereo entry fills the slot and passes
    // the channel type check below.
    NF::AudioChannelType const types[] = {NF::kAudioChannelType_Stereo, audioType, submixType};
    return sequenceedit::Apply(sequence, true, [&](ProjectState& state, Sequence& target) {
        for (std::size_t g = 0; g < std::size(kGroups); ++g) {
            std::uint64_t const have = TracksIn(state, target, kGroups[g].group).size();
            // A group is checked even when its count is 0. The count is compared with the room
            // left instead of being added to have, so a huge count cannot wrap around: with 97
            // tracks present, 2 more are accepted and 3 are refused.
            if (placements[g] > kTrackPlacement_BeforeFirst || !KnownChannelType(types[g])
                || counts[g] > kMaxTracksPerGroup - have)
                return false;
        }
        for (std::size_t g = 0; g < std::size(kGroups); ++g)
            AddTracksTo(state, target, kGroups[g], counts[g], types[g], placements[g]);
        return videoCount + audioCount + submixCount > 0;
    });
}

bool RemoveTracks(MK::ISequenceRef sequence, std::uint32_t videoRemoval, std::uint64_t videoIndex,
    std::uint32_t audioRemoval, std::uint64_t audioIndex, std::uint32_t submixRemoval, std::uint64_t submixIndex,
    bool undoable)
{
    sequenceedit::Record("LT::SequenceActions::RemoveTracks",
        {sequenceedit::Name(sequence), std::to_string(videoRemoval), std::to_string(videoIndex),
            std::to_string(audioRemoval), std::to_string(audioIndex), std::to_string(submixRemoval),
            std::to_string(submixIndex), undoable ? "true" : "false"});
    std::uint32_t const removals[] = {videoRemoval, audioRemoval, submixRemoval};
    std::uint64_t const indexes[] = {videoIndex, audioIndex, submixIndex};
    return sequenceedit::Apply(sequence, undoable, [&](ProjectState& state, Sequence& target) {
        // Collected for all groups before the first removal, so each index refers to the layout
        // the caller saw, and a refused group leaves the sequence whole. The groups do not
        // overlap, so no track is listed twice.
        std::vector<EntryId> doomed;
        for (std::size_t g = 0; g < std::size(kGroups); ++g)
            if (!TracksToRemove(state, target, kGroups[g].group, removals[g], indexes[g], doomed))
                return false;
        for (EntryId id : doomed)
            host::model::RemoveTrack(state, id);
        return !doomed.empty();
    });
}

}  // namespace LT::SequenceActions
