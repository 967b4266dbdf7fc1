/*
 * Turns the title commands into title clips on the active sequence. A command's reaction builds a
 * default template and hands it to Add, which runs Place inside one model edit, announces the list
 * changes, logs the outcome and opens the new clip in the titler. Place checks the time range,
 * finds or makes a track, adds the clip to the project and puts it on that track.
 */
#include "app/Titles.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "base/HostLog.h"
#include "base/Reactions.h"
#include "glyphsmith/TitlerHost.h"
#include "kelcore/utility/StringConversion.h"
#include "kelmediatypes/FrameRate.h"
#include "lt/ListChanges.h"
#include "model/ClipPlacement.h"
#include "model/HostModel.h"
#include "model/MediaDefaults.h"
#include "tvn/Command.h"

namespace host {
namespace {

using model::TitleMotion;

// The track a title goes on first: the one above the lowest, which holds the pictures.
constexpr std::size_t kFirstTitleTrack = 1;
char const kTitleKeyPrefix[] = "title";
char const* const kOpenItemsAction = "LT::OpenTrackItemSelection";

struct DefaultTitleCommand {
    std::int32_t command;
    TitleMotion motion;
    char16_t const* text;
};

// Read in both directions: Start registers a reaction for each row by its command, and
// DefaultTitle finds the text by the motion. A new row therefore needs a motion of its own, since
// the last match wins.
DefaultTitleCommand const kDefaultTitles[] = {
    {TVN::FourCharCode("AdTx"), TitleMotion::kStill, u"Title"},
    {TVN::FourCharCode("NTSc"), TitleMotion::kRoll, u"Rolling Title"},
    {TVN::FourCharCode("NTCr"), TitleMotion::kCrawl, u"Crawling Title"},
};

// The first video track from the title track up whose room is free, or a new one on top.
std::size_t TitleTrack(model::HostModel& hostModel, model::ProjectState& state, model::EntryId sequence,
    std::int64_t start, std::int64_t end)
{
    // A copy from before any track is added, so the wanted index below rests on the old track
    // count.
    std::vector<model::EntryId> const tracks = std::as_const(state).sequences.at(sequence).videoTracks;
    for (std::size_t index = kFirstTitleTrack; index < tracks.size(); ++index)
        if (model::IsFree(state, tracks[index], start, end))
            return index;
    // With one track, wanted is 1 and one track is added; with three occupied ones it is 3 and a
    // fourth is added. An empty sequence gets two, so that the lowest stays free for pictures.
    std::size_t const wanted = std::max(kFirstTitleTrack, tracks.size());
    while (std::as_const(state).sequences.at(sequence).videoTracks.size() <= wanted)
        model::AddVideoTrack(hostModel, state, sequence);
    return wanted;
}

}  // namespace

void Titles::Start()
{
    for (DefaultTitleCommand const& entry : kDefaultTitles) {
        TitleMotion const motion = entry.motion;
        Reactions::Instance().OnCommandAttempt(entry.command, [motion] { return Add(DefaultTitle(motion)); });
    }
    // A double click on a clip opens it; the action itself opens a title in the titler.
    Reactions::Instance().OnAction(kOpenItemsAction, Reactions::Command());
}

model::TitleTemplate Titles::DefaultTitle(TitleMotion motion)
{
    model::TitleTemplate title;
    for (DefaultTitleCommand const& entry : kDefaultTitles)
        if (entry.motion == motion)
            title.name = title.text = entry.text;
    title.properties.motion = motion;
    title.duration = model::TitleTemplate::kDefaultSeconds * kelmediatypes::kTicksPerSecond;
    return title;
}

model::EntryId Titles::Place(model::HostModel& hostModel, model::ProjectState& state, model::EntryId sequence,
    model::TitleTemplate const& title, std::int64_t start, std::string const& keyPrefix)
{
    // The limit is tested by subtraction because start + duration could itself overflow; the
    // duration is already known to be positive by then.
    if (!std::as_const(state).sequences.count(sequence) || title.duration <= 0 || start < 0
        || start > std::numeric_limits<std::int64_t>::max() - title.duration)
        return model::kNoEntry;
    model::MasterClip clip;
    clip.name = title.name;
    model::Media media;
    media.titler = true;
    media.titleText = title.text;
    media.titleProperties = title.properties;
    clip.media.push_back(std::move(media));
    model::ApplyMediaDefaults(clip);
    // Set after the media defaults, so the template's duration has the last word.
    clip.duration = title.duration;
    std::size_t const track = TitleTrack(hostModel, state, sequence, start, start + clip.duration);
    model::EntryId const made = model::AddClipToProject(hostModel, state, clip, keyPrefix);
    // A failure here comes after the clip, and perhaps a track, was added to the state; Add then
    // returns false from its edit.
    if (model::PlaceClip(hostModel, state, sequence, track, std::as_const(state).masterClips.at(made), start)
        == model::kNoEntry)
        return model::kNoEntry;
    return made;
}

bool Titles::Add(model::TitleTemplate const& title)
{
    model::HostModel& hostModel = model::HostModel::Instance();
    model::EntryId made = model::kNoEntry;
    // Created before the edit and announced after it, also when the edit was refused.
    LT::ListChanges const changes;
    bool const added = hostModel.Edit([&](model::ProjectState& state) {
        model::EntryId const sequence = state.project.activeSequence;
        auto const found = std::as_const(state).sequences.find(sequence);
        if (found == state.sequences.cend())
            return false;
        made = Place(hostModel, state, sequence, title, found->second.playerPosition, kTitleKeyPrefix);
        return made != model::kNoEntry;
    });
    changes.Announce();
    HostLog::Instance().Record(
        "host::Titles::Add", {kelcore::utility::UTF16toStdString(title.name), added ? "added" : "refused"});
    // The titler is tried only for a placed title. If it does not open, the result is false
    // although the title stays in the project.
    return added && TitlerHost::Instance().Open(made);
}

}  // namespace host
