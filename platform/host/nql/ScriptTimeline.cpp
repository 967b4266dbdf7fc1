/*
 * Carries out timeline commands of scripts on the active sequence: importing files onto tracks,
 * moving the playhead and trimming clips by name. Each command logs its arguments first, then
 * answers with a text for the first check that fails, and only then changes the model. Frame
 * counts from scripts are turned into ticks with the sequence's video frame duration. Imported
 * clips go through NQLImportFiles, are placed after the last clip of their track and, with both
 * video and audio, are linked.
 */
#include "nql/ScriptTimeline.h"

#include <algorithm>
#include <string>
#include <utility>

#include "base/HostLog.h"
#include "kelcore/utility/StringConversion.h"
#include "lt/ScriptActions/ActionResults.h"
#include "lt/ScriptClips.h"
#include "lt/EditSupport.h"
#include "lt/ScriptEditing.h"
#include "lt/TrackItemEdits.h"
#include "mk/ISequence.h"
#include "mk/ITrackItemSelection.h"
#include "mk/views/SelectionViews.h"
#include "mk/views/Views.h"
#include "model/HostModel.h"
#include "model/ItemLinks.h"
#include "model/MediaTypes.h"
#include "model/TimelineEdits.h"
#include "model/TrackLayout.h"
#include "nql/ImportFiles.h"

namespace NQL {
namespace {

using host::model::EntryId;
using host::model::HostModel;
using host::model::MediaKind;
using host::model::ProjectState;
using kelcore::utility::UTF16toStdString;

constexpr unsigned int kTrimStart = 0;
constexpr unsigned int kTrimEnd = 1;

// The ticks of the frames; false when they do not fit in 64 bits.
bool TicksOfFrames(std::int64_t frames, std::int64_t frameDuration, std::int64_t& ticks)
{
    // The builtin returns true on overflow, hence the negation. With 100 ticks a frame, 25 frames
    // give 2500.
    return !__builtin_mul_overflow(frames, frameDuration, &ticks);
}

// Where the room on the track ends: the first free time after its clips.
std::int64_t EndOfTrack(ProjectState const& state, EntryId track)
{
    // Takes the latest end, not the first gap: clips ending at 100 and 250 give 250. An empty
    // track, or one whose items take no room, gives 0.
    std::int64_t end = 0;
    for (EntryId id : state.tracks.at(track).items) {
        host::model::TrackItem const& item = state.items.at(id);
        if (host::model::TakesRoom(item))
            end = std::max(end, item.end);
    }
    return end;
}

// The new item.
EntryId PlaceAtEnd(
    HostModel& model, ProjectState& state, host::model::MasterClip const& clip, EntryId track, MediaKind media)
{
    host::model::TrackItem item;
    item.id = model.NewId();
    item.track = track;
    item.kind = MK::kTrackItemType_Clip;
    // A clip 40 ticks long on a track ending at 250 runs from 250 to 290. Because the end is
    // worked out anew for each clip, several files line up one after another in import order.
    item.start = EndOfTrack(state, track);
    item.end = item.start + clip.duration;
    item.mediaType = host::model::MediaTypeOf(media);
    item.childClip = host::model::ChildClip {clip.name, clip.id};
    state.tracks.at(track).items.push_back(item.id);
    // The ID is copied out because the item is moved into the map on the next line.
    EntryId const made = item.id;
    state.items.emplace(item.id, std::move(item));
    return made;
}

}  // namespace

kelcore::UTF16String AutomateImportedFilesToSequence(std::vector<kelcore::UTF16String> const& files, unsigned int mode,
    unsigned int videoTrack, unsigned int audioTrack, FileRangeMap const& ranges)
{
    host::HostLog::Instance().Record("NQL::AutomateImportedFilesToSequence",
        {std::to_string(files.size()) + " files", std::to_string(mode), std::to_string(videoTrack),
            std::to_string(audioTrack), std::to_string(ranges.size()) + " ranges"});
    EntryId const sequence = LT::script::ActiveSequence();
    if (sequence == host::model::kNoEntry)
        return LT::kScriptActionResultNoSequence;
    if (mode != kPlaceOnTracks && mode != kPlaceAtEnd)
        return kScriptResultBadMode;
    // This mode ignores the caller's track numbers and uses the first video and first audio track.
    if (mode == kPlaceAtEnd)
        videoTrack = audioTrack = 0;
    host::model::Sequence const& target = HostModel::Instance().Project()->sequences.at(sequence);
    // Both indexes are checked even if the files turn out to have only video or only audio, so the
    // sequence needs at least one track of each kind.
    if (videoTrack >= target.videoTracks.size() || audioTrack >= target.audioTracks.size())
        return kScriptResultBadTrackIndex;
    // The track IDs are taken here, before the edit, and the edit works with these IDs.
    EntryId const video = target.videoTracks[videoTrack];
    EntryId const audio = target.audioTracks[audioTrack];
    HostModel& model = HostModel::Instance();
    bool const placed = model.Edit([&](ProjectState& state) {
        // The import appends to the project's clip list, so the clips beyond this count are the
        // ones it added. If the count is 3 before and 5 after, the last two get placed.
        std::size_t const known = state.project.masterClips.size();
        // One refused file is enough for a false here, and then no clip is placed on the tracks.
        if (!NQLImportFiles(files, false))
            return false;
        std::vector<EntryId> const added(state.project.masterClips.begin() + known, state.project.masterClips.end());
        for (EntryId id : added) {
            // The clip is copied, so it does not depend on the state that the placing below
            // changes.
            host::model::MasterClip const clip = std::as_const(state).masterClips.at(id);
            // Each kind of media the clip has gets its own item, placed at the end of its own
            // track; a clip with neither gets none.
            EntryId const videoItem
                = clip.video ? PlaceAtEnd(model, state, clip, video, MediaKind::kVideo) : host::model::kNoEntry;
            EntryId const audioItem = clip.audioFrameDuration
                ? PlaceAtEnd(model, state, clip, audio, MediaKind::kAudio)
                : host::model::kNoEntry;
            if (videoItem != host::model::kNoEntry && audioItem != host::model::kNoEntry)
                host::model::LinkItems(state, videoItem, audioItem);  // made together from one clip
        }
        // The audio track is settled only if the video track could be; if either fails, the script
        // gets the import failure text.
        return host::model::SettleTrack(model, state, video) && host::model::SettleTrack(model, state, audio);
    });
    return placed ? LT::kScriptActionResultSuccess : kScriptResultImportFailed;
}

kelcore::UTF16String MoveCTI(std::int32_t frame)
{
    host::HostLog::Instance().Record("NQL::MoveCTI", {std::to_string(frame)});
    EntryId const sequence = LT::script::ActiveSequence();
    if (sequence == host::model::kNoEntry)
        return LT::kScriptActionResultNoSequence;
    std::int64_t ticks = 0;
    // Negative frames are refused first, then those whose tick count does not fit in 64 bits.
    if (frame < 0
        || !TicksOfFrames(frame, HostModel::Instance().Project()->sequences.at(sequence).videoFrameDuration, ticks))
        return kScriptResultBadPosition;
    HostModel::Instance().Adjust([&](ProjectState& state) {
        host::model::Sequence& shown = state.sequences.at(sequence);
        // The ticks are not stored directly: PlayheadAt has the final say on where the playhead
        // lands in this sequence.
        shown.playerPosition = host::model::PlayheadAt(state, shown, ticks);
    });
    return LT::kScriptActionResultSuccess;
}

kelcore::UTF16String TrimSelection(kelcore::UTF16String const& clip, unsigned int edge, std::int32_t frames, bool flag1,
    bool flag2, bool flag3, bool flag4, unsigned int count)
{
    host::HostLog::Instance().Record("NQL::TrimSelection",
        {UTF16toStdString(clip), std::to_string(edge), std::to_string(frames),
            LT::edit::Flags({flag1, flag2, flag3, flag4}), std::to_string(count)});
    EntryId const sequence = LT::script::ActiveSequence();
    if (sequence == host::model::kNoEntry)
        return LT::kScriptActionResultNoSequence;
    std::vector<EntryId> items = LT::script::ClipsNamed(clip, true);
    std::vector<EntryId> const audio = LT::script::ClipsNamed(clip, false);
    // Video and audio clips of that name are trimmed together, video first in the list.
    items.insert(items.end(), audio.begin(), audio.end());
    if (items.empty())
        return LT::kScriptActionResultNoClip;
    HostModel& model = HostModel::Instance();
    std::int64_t ticks = 0;
    // An edge other than 0 (start) or 1 (end) is refused before the selection is touched. The
    // frame count may be negative, unlike in MoveCTI.
    if ((edge != kTrimStart && edge != kTrimEnd)
        || !TicksOfFrames(frames, model.Project()->sequences.at(sequence).videoFrameDuration, ticks))
        return LT::kScriptActionResultRefused;
    // TrimItems gets its clips through a view of the sequence's selection, so the named clips must
    // be made the selection first. This replaces what the user had selected.
    model.Adjust([&](ProjectState& state) { state.sequences.at(sequence).selection = items; });
    bool const trimmed = LT::SequenceActions::TrimItems(host::views::ViewOfSequence(sequence),
        host::views::ViewOfSequenceSelection(sequence), static_cast<std::int32_t>(edge), kelmediatypes::TickTime(ticks),
        flag1, flag2, false, flag3, flag4, false, MK::ICompoundActionRef());
    return trimmed ? LT::kScriptActionResultSuccess : LT::kScriptActionResultRefused;
}

}  // namespace NQL
