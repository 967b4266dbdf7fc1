/*
 * Puts a master clip into a sequence as a video item, an audio item or a linked pair. AddItems
 * asks the host's reaction for leave and then does everything in one HostModel::Edit, where Place
 * adds one item per medium and a single refusal makes the whole edit answer false. Whether the
 * sequence should take over the clip's video settings is worked out before the edit.
 * OverwriteSettingsFor carries that out in a second edit, after the reaction has run, with a
 * message before it and another some time later.
 */
#include "lt/AddItems.h"

#include <string>
#include <utility>

#include <optional>

#include <boost/make_shared.hpp>

#include "base/EventLoop.h"
#include "base/HostLog.h"
#include "base/Reactions.h"
#include "kelcore/messaging/Station.h"
#include "kelcore/utility/StringConversion.h"
#include "lt/EditSupport.h"
#include "lt/OverwriteMessages.h"
#include "mk/ISequence.h"
#include "mk/ITrackItem.h"
#include "mk/views/Views.h"
#include "model/ItemLinks.h"
#include "model/MediaTypes.h"
#include "model/TrackLayout.h"
#include "model/TransitionCuts.h"

namespace LT {
namespace {

using host::model::EntryId;
using host::model::HostModel;
using host::model::MediaKind;
using host::model::ProjectState;
using host::model::TrackItem;

// Serves both as the log entry and as the key under which Reactions looks up this action, so the
// two uses change together.
char const* const kAddItems = "LT::SequenceActions::AddItems";
// How long the host takes to change a sequence's settings to a clip's, on the host clock.
constexpr std::uint64_t kOverwriteMilliseconds = 300;

// Goes by the kind of each item: a sequence whose tracks hold only items of other kinds still
// counts as having no clips.
bool HasClips(ProjectState const& state, host::model::Sequence const& sequence)
{
    for (MediaKind const media : {MediaKind::kVideo, MediaKind::kAudio})
        for (EntryId const track : sequence.TracksOf(media))
            for (EntryId const item : state.tracks.at(track).items)
                if (state.items.at(item).kind == MK::kTrackItemType_Clip)
                    return true;
    return false;
}

// The first clip into an empty sequence whose video differs from the sequence's settings: the
// host changes the sequence's settings to the clip's, as it asks the user to, telling the
// overwrite's start at once and its end later on the host clock.
void OverwriteSettingsFor(EntryId sequenceEntry, host::model::VideoFormat const& format)
{
    HostModel& model = HostModel::Instance();
    host::model::Sequence const* const sequence = model.FindSequence(sequenceEntry);
    // The host's reaction has run since the clip went in, so the sequence is looked up again and
    // may be gone.
    if (!sequence)
        return;
    LT::OverwriteSequenceWithNewSettings start;
    start.mInfo = boost::make_shared<LT::OverwriteSequenceInfo>();
    start.mInfo->mSequenceName = sequence->name;
    host::HostLog::Instance().Record("LT::OverwriteSequenceWithNewSettings",
        {kelcore::utility::UTF16toStdString(sequence->name), std::to_string(format.width) + "x"
                + std::to_string(format.height)});
    // Sent ahead of the edit, so the start is told before the settings change.
    kelcore::messaging::BroadcastMessage(LT::kStation_SequenceOverwrite, start);
    model.Edit([&](ProjectState& state) {
        host::model::Sequence& changed = state.sequences.at(sequenceEntry);
        changed.settings.frameWidth = format.width;
        changed.settings.frameHeight = format.height;
        changed.videoFrameDuration = format.frameDuration;
        return true;
    });
    // The callback captures nothing, so it does not depend on the sequence or project still being
    // there when it runs.
    host::EventLoop::Instance().PostAfter(kOverwriteMilliseconds, [] {
        kelcore::messaging::BroadcastMessage(LT::kStation_SequenceOverwrite, LT::DoneOverwriteSequenceWithNewSettings());
    });
}

// One difference is enough: a 1440x1080 clip differs from a 1920x1080 sequence by its width alone,
// and equal sizes with another frame duration differ too.
bool DiffersFrom(host::model::Sequence const& sequence, host::model::VideoFormat const& format)
{
    return format.width != sequence.settings.frameWidth || format.height != sequence.settings.frameHeight
        || format.frameDuration != sequence.videoFrameDuration;
}

// Puts a clip item of the master clip on the track of the index; kNoEntry when it cannot go there.
EntryId Place(ProjectState& state, host::model::MasterClip const& clip, EntryId sequence, MediaKind media,
    std::int64_t index, std::int64_t time, bool insert, std::set<EntryId>& changed)
{
    std::vector<EntryId> const& tracks = std::as_const(state).sequences.at(sequence).TracksOf(media);
    // Compared as signed numbers before the cast, since -1 would otherwise become a huge index.
    if (index < 0 || index >= static_cast<std::int64_t>(tracks.size()))
        return host::model::kNoEntry;
    EntryId const trackEntry = tracks[static_cast<std::size_t>(index)];
    for (EntryId id : std::as_const(state).tracks.at(trackEntry).items) {
        TrackItem const& other = std::as_const(state).items.at(id);
        // Items that take no room neither block the new clip nor get moved here.
        if (!host::model::TakesRoom(other))
            continue;
        // Both comparisons are strict, so touching is allowed: at time 50, items at 20-50 and
        // 50-80 pass, while one at 40-60 refuses the clip.
        if (other.start < time && time < other.end)
            return host::model::kNoEntry;
        // Moves by the full clip length: with a duration of 100 and time 50, an item at 50-80 goes
        // to 150-180 and one at 20-50 stays.
        if (insert && other.start >= time) {
            TrackItem& moved = state.items.at(id);
            if (!edit::Shift(moved.start, clip.duration) || !edit::Shift(moved.end, clip.duration))
                return host::model::kNoEntry;
        }
    }
    TrackItem item;
    item.id = HostModel::Instance().NewId();
    item.track = trackEntry;
    item.kind = MK::kTrackItemType_Clip;
    item.start = time;
    // The end starts at the time and is then shifted by the duration, so a shift that fails
    // refuses the clip.
    item.end = time;
    if (!edit::Shift(item.end, clip.duration))
        return host::model::kNoEntry;
    item.mediaType = host::model::MediaTypeOf(media);
    item.childClip = host::model::ChildClip {clip.name, clip.id};
    state.items.emplace(item.id, item);
    state.tracks.at(trackEntry).items.push_back(item.id);
    changed.insert(item.id);
    return item.id;
}

}  // namespace

bool ClipHasSolidBackground(MK::IMasterClipRef const& masterClip)
{
    EntryId const entry = host::views::EntryOf(masterClip);
    host::HostLog::Instance().Record("LT::ClipHasSolidBackground", {edit::DescribeEntry(entry)});
    host::model::MasterClip const* const clip = HostModel::Instance().FindMasterClip(entry);
    // The order matters: the clip must exist and have media before front() may be called. A
    // missing clip or one without media answers false.
    return clip && !clip->media.empty() && clip->media.front().titler;
}

namespace SequenceActions {

bool AddItems(MK::ISequenceRef const& sequence, MK::ITrackItemSelectionRef const& selection,
    kelmediatypes::TickTime const& time, std::int64_t videoTrack, std::int64_t audioTrack, bool insert, bool flag2,
    bool flag3, bool flag4, bool autoFix, TimeRangeList const& ranges, bool solidBackground, bool flag7,
    MK::ICompoundActionRef const&, bool flag8, bool flag9)
{
    HostModel& model = HostModel::Instance();
    EntryId const sequenceEntry = host::views::EntryOf(sequence);
    // Without a selection there is nothing to ask for a clip, so kNoEntry stands in for it.
    EntryId const clipEntry = selection ? host::views::EntryOf(selection->GetMasterClip()) : host::model::kNoEntry;
    host::HostLog::Instance().Record(kAddItems,
        {edit::DescribeEntry(sequenceEntry), edit::DescribeEntry(clipEntry), std::to_string(time.GetTicks()),
            std::to_string(videoTrack), std::to_string(audioTrack),
            edit::Flags({insert, flag2, flag3, flag4, autoFix, solidBackground, flag7, flag8, flag9}),
            std::to_string(ranges.size())});
    // A refusal comes after the call is recorded but before the project is touched.
    if (!host::Reactions::Instance().ForAction(kAddItems).accept)
        return false;
    std::optional<host::model::VideoFormat> overwrite;
    // Decided now because once the clip is in, HasClips would be true. The format is copied, so it
    // does not depend on the project state that the edit changes.
    if (ProjectState const* const before = model.Project()) {
        auto const clip = before->masterClips.find(clipEntry);
        auto const target = before->sequences.find(sequenceEntry);
        if (clip != before->masterClips.end() && clip->second.video && target != before->sequences.end()
            && !HasClips(*before, target->second) && DiffersFrom(target->second, *clip->second.video))
            overwrite = *clip->second.video;
    }
    bool const added = model.Edit([&](ProjectState& state) {
        auto const found = std::as_const(state).masterClips.find(clipEntry);
        // These tests come before the first change: an unknown clip or sequence, a length of zero
        // or less, and a negative time all end here.
        if (found == state.masterClips.cend() || found->second.duration <= 0 || time.GetTicks() < 0
            || !std::as_const(state).sequences.count(sequenceEntry))
            return false;
        // A copy, because the state is changed while the clip is still being read.
        host::model::MasterClip const clip = found->second;
        // With neither video nor audio, nothing would be placed, yet the edit could still report
        // success.
        if (!clip.video && !clip.audioFrameDuration)
            return false;
        std::set<EntryId> changed;
        // Taken while the items are still in their old places; Follow runs once both media are
        // placed and later items have moved.
        host::model::TransitionCuts const cuts(state, edit::TracksOf(state, sequenceEntry));
        EntryId video = host::model::kNoEntry;
        EntryId audio = host::model::kNoEntry;
        // Only media the clip has are placed, so for a clip without audio the audio track index is
        // not even checked. If audio is refused after video went in, the false answer covers both.
        if (clip.video
            && (video = Place(state, clip, sequenceEntry, MediaKind::kVideo, videoTrack, time.GetTicks(), insert, changed))
                == host::model::kNoEntry)
            return false;
        if (clip.audioFrameDuration
            && (audio = Place(state, clip, sequenceEntry, MediaKind::kAudio, audioTrack, time.GetTicks(), insert, changed))
                == host::model::kNoEntry)
            return false;
        cuts.Follow(state);
        // Made from one clip at one time: the two are linked.
        if (video != host::model::kNoEntry && audio != host::model::kNoEntry)
            host::model::LinkItems(state, video, audio);
        // Settle has the last word: if it answers false, the addition counts as refused even
        // though both items were placed.
        return edit::Settle(state, {}, changed);
    });
    // Runs outside the edit, so the reaction finds the clip already in the project; a refused
    // addition causes none.
    if (added)
        host::Reactions::Instance().ReactToAction(kAddItems);
    if (added && overwrite)
        OverwriteSettingsFor(sequenceEntry, *overwrite);
    return added;
}

}  // namespace SequenceActions
}  // namespace LT
