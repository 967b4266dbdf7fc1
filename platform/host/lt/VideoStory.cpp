/*
 * Keeps one story in memory, edits it chapter by chapter and places it on the timeline. Edits
 * refuse bad input before they change anything and end in Changed, which clears the processed
 * flag. Process sets that flag again, and Publish works only while it is set, so the order is
 * Create, edits, Process, Publish. Chapters hold the ids of master clips, not the clips
 * themselves, so Publish looks them up again in the project of that moment.
 */
#include "lt/VideoStory.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "base/HostLog.h"
#include "kelcore/utility/StringConversion.h"
#include "lt/ListChanges.h"
#include "model/ClipPlacement.h"
#include "model/HostModel.h"
#include "model/MediaDefaults.h"
#include "model/TrackLayout.h"

namespace LT {
namespace {

using host::model::EntryId;
using host::model::ProjectState;

// The lowest tracks, where a published story goes.
constexpr std::size_t kStoryTrack = 0;
char const kStoryTitleKeyPrefix[] = "story-title";

// The host's story templates, each with its chapters and their moods (indexes into kMoods).
std::vector<VideoStory::Template> DefaultTemplates()
{
    return {
        {u"Travel", {{u"Getting There", 1}, {u"Sights", 0}, {u"Coming Home", 3}}},
        {u"Birthday", {{u"Getting Ready", 1}, {u"The Party", 1}, {u"Presents", 0}}},
        {u"Wedding", {{u"The Ceremony", 3}, {u"The Reception", 1}}},
    };
}
// The templates hold places in this array, so its order matters: 3 in Coming Home means Romantic,
// and a mood inserted earlier would shift it.
char16_t const* const kMoods[] = {u"Calm", u"Happy", u"Dramatic", u"Romantic"};

// The project's clips a story can take: those with pictures that are no title or sequence.
std::vector<EntryId> Assets(ProjectState const& state)
{
    std::vector<EntryId> assets;
    // Walks the project's list rather than the map, because callers use an asset's place in this
    // order as its number.
    for (EntryId id : state.project.masterClips) {
        auto const clip = state.masterClips.find(id);
        if (clip == state.masterClips.end())
            continue;
        host::model::MasterClip const& master = clip->second;
        bool const title = !master.media.empty() && master.media.front().titler;
        if (master.video && !title && master.sequence == host::model::kNoEntry && master.duration > 0)
            assets.push_back(id);
    }
    return assets;
}

// Where a position puts an entry into a list of the size: a negative one or one past the end is the end.
std::size_t InsertionPoint(std::int32_t position, std::size_t size)
{
    // With size 3, 1 stays 1, while -1 and 5 both become 3, which is valid for insert.
    return position < 0 || static_cast<std::size_t>(position) > size ? size : static_cast<std::size_t>(position);
}

// The end of the last item that takes room on the sequence's lowest tracks.
std::int64_t StoryStart(ProjectState const& state, host::model::Sequence const& sequence)
{
    // Stays 0 when both tracks are empty. Taking the later end of video and audio keeps the story
    // clear of sound that outlasts the picture: ends of 100 and 140 give 140.
    std::int64_t end = 0;
    for (std::vector<EntryId> const* tracks : {&sequence.videoTracks, &sequence.audioTracks})
        if (kStoryTrack < tracks->size())
            for (EntryId id : state.tracks.at((*tracks)[kStoryTrack]).items)
                if (host::model::TakesRoom(state.items.at(id)))
                    end = std::max(end, state.items.at(id).end);
    return end;
}

}  // namespace

VideoStory& VideoStory::Instance()
{
    static auto* story = new VideoStory;
    return *story;
}

VideoStory::VideoStory()
{
    Reset();
}

void VideoStory::Reset()
{
    mTemplates = DefaultTemplates();
    mMoods.assign(std::begin(kMoods), std::end(kMoods));
    mStory.reset();
}

std::vector<kelcore::UTF16String> VideoStory::TemplateNames() const
{
    std::vector<kelcore::UTF16String> names;
    for (Template const& entry : mTemplates)
        names.push_back(entry.name);
    return names;
}

VideoStory::Chapter* VideoStory::ChapterAt(std::int64_t chapter)
{
    // The 64-bit parameter takes signed and unsigned chapter numbers unchanged: -1 fails the first
    // test and 4294967295 the second, instead of one turning into the other.
    if (!mStory || chapter < 0 || static_cast<std::uint64_t>(chapter) >= mStory->chapters.size())
        return nullptr;
    return &mStory->chapters[static_cast<std::size_t>(chapter)];
}

void VideoStory::Changed()
{
    if (mStory)
        mStory->processed = false;
}

bool VideoStory::Create(kelcore::UTF16String const& templateName, bool keepAssets)
{
    auto const found = std::find_if(
        mTemplates.begin(), mTemplates.end(), [&](Template const& entry) { return entry.name == templateName; });
    if (found == mTemplates.end())
        return false;
    Story story;
    story.templateName = templateName;
    for (ChapterTemplate const& entry : found->chapters) {
        Chapter chapter;
        chapter.title = entry.title;
        chapter.mood = entry.mood;
        story.chapters.push_back(std::move(chapter));
    }
    // Must run before mStory is replaced below. Assets go over by place: from Travel's three
    // chapters to Wedding's two, the first two lists are kept and the third is dropped. Titles,
    // moods and visibility start afresh.
    if (keepAssets && mStory)
        for (std::size_t i = 0; i < story.chapters.size() && i < mStory->chapters.size(); ++i)
            story.chapters[i].assets = mStory->chapters[i].assets;
    mStory = std::move(story);
    return true;
}

bool VideoStory::AddChapter()
{
    if (!mStory)
        return false;
    Chapter chapter;
    // Numbered by the count, so a fourth chapter is Chapter 4. Titles can repeat: delete the first
    // of four and add again, and the new one is Chapter 4 too.
    chapter.title = u"Chapter " + kelcore::utility::NumberToString(static_cast<unsigned>(mStory->chapters.size() + 1));
    mStory->chapters.push_back(std::move(chapter));
    Changed();
    return true;
}

bool VideoStory::DeleteChapter(std::int32_t chapter)
{
    if (!ChapterAt(chapter))
        return false;
    mStory->chapters.erase(mStory->chapters.begin() + chapter);
    // Keeps the selection within the list: with three chapters and 2 selected, a deletion leaves
    // two and the selection becomes 1. The inner max gives 0 when none is left.
    mStory->selected = std::min<std::int32_t>(mStory->selected, std::max<std::int32_t>(0, ChapterCount() - 1));
    Changed();
    return true;
}

bool VideoStory::SelectChapter(std::int32_t chapter)
{
    if (!ChapterAt(chapter))
        return false;
    // No call to Changed, as the selection has no part in what is published.
    mStory->selected = chapter;
    return true;
}

bool VideoStory::SetTitle(std::int32_t chapter, kelcore::UTF16String const& title)
{
    Chapter* const entry = ChapterAt(chapter);
    if (!entry || title.empty())
        return false;
    entry->title = title;
    Changed();
    return true;
}

bool VideoStory::SetVisible(std::int32_t chapter, bool visible)
{
    Chapter* const entry = ChapterAt(chapter);
    if (!entry)
        return false;
    entry->visible = visible;
    Changed();
    return true;
}

bool VideoStory::SetTitleClipVisible(std::int32_t chapter, bool visible)
{
    Chapter* const entry = ChapterAt(chapter);
    if (!entry)
        return false;
    entry->titleClipVisible = visible;
    Changed();
    return true;
}

bool VideoStory::MoveChapter(std::uint32_t chapter, std::int32_t position)
{
    if (!ChapterAt(chapter) || position < 0 || position >= ChapterCount())
        return false;
    // Taken out first, so the position is the chapter's final place: moving 0 to 2 in A, B, C
    // leaves B, C and then gives B, C, A. A position equal to the count is refused, unlike for
    // assets.
    Chapter moved = std::move(mStory->chapters[chapter]);
    mStory->chapters.erase(mStory->chapters.begin() + chapter);
    mStory->chapters.insert(mStory->chapters.begin() + position, std::move(moved));
    Changed();
    return true;
}

bool VideoStory::AddAsset(std::int32_t chapter, std::uint32_t asset, std::int32_t position)
{
    Chapter* const entry = ChapterAt(chapter);
    ProjectState const* const state = host::model::HostModel::Instance().Project();
    if (!entry || !state)
        return false;
    // Built anew for each call, so an asset's number is only good for the project as it is now.
    std::vector<EntryId> const assets = Assets(*state);
    if (asset >= assets.size())
        return false;
    entry->assets.insert(entry->assets.begin() + InsertionPoint(position, entry->assets.size()), assets[asset]);
    Changed();
    return true;
}

bool VideoStory::MoveAsset(
    std::uint32_t fromChapter, std::uint32_t index, std::uint32_t toChapter, std::int32_t position)
{
    Chapter* const from = ChapterAt(fromChapter);
    Chapter* const to = ChapterAt(toChapter);
    if (!from || !to || index >= from->assets.size())
        return false;
    EntryId const asset = from->assets[index];
    // When both chapters are the same, the position counts in the list without the asset, so
    // InsertionPoint has to read the size after the erase.
    from->assets.erase(from->assets.begin() + index);
    to->assets.insert(to->assets.begin() + InsertionPoint(position, to->assets.size()), asset);
    Changed();
    return true;
}

bool VideoStory::SetMood(std::uint32_t chapter, std::uint32_t mood, std::uint32_t intensity)
{
    Chapter* const entry = ChapterAt(chapter);
    if (!entry || mood >= mMoods.size() || intensity > kMostMoodIntensity)
        return false;
    entry->mood = mood;
    entry->moodIntensity = intensity;
    Changed();
    return true;
}

bool VideoStory::ChangeMood(std::uint32_t chapter, std::uint32_t mood)
{
    Chapter const* const entry = ChapterAt(chapter);
    return entry && SetMood(chapter, mood, entry->moodIntensity);
}

bool VideoStory::Process()
{
    if (!mStory)
        return false;
    // Looks only at the story, not the project, so Publish can still find nothing to place, as
    // when the chosen assets have left the project.
    mStory->processed = std::any_of(mStory->chapters.begin(), mStory->chapters.end(), [](Chapter const& chapter) {
        return chapter.visible && (chapter.titleClipVisible || !chapter.assets.empty());
    });
    return mStory->processed;
}

bool VideoStory::ProcessChapter(std::int32_t chapter)
{
    return ChapterAt(chapter) != nullptr;
}

std::int32_t VideoStory::ChapterCount() const
{
    return mStory ? static_cast<std::int32_t>(mStory->chapters.size()) : 0;
}

std::int32_t VideoStory::AssetCount() const
{
    ProjectState const* const state = host::model::HostModel::Instance().Project();
    return state ? static_cast<std::int32_t>(Assets(*state).size()) : 0;
}

std::int32_t VideoStory::AssetCountOf(std::uint32_t chapter) const
{
    if (!mStory || chapter >= mStory->chapters.size())
        return 0;
    return static_cast<std::int32_t>(mStory->chapters[chapter].assets.size());
}

bool VideoStory::Publish()
{
    if (!mStory || !mStory->processed)
        return false;
    host::model::HostModel& hostModel = host::model::HostModel::Instance();
    Story const story = *mStory;
    std::size_t placed = 0;
    // Made before the edit and announced after it, whether or not the edit went through.
    ListChanges const changes;
    bool const published = hostModel.Edit([&](ProjectState& state) {
        EntryId const sequence = state.project.activeSequence;
        auto const found = std::as_const(state).sequences.find(sequence);
        if (found == state.sequences.cend() || found->second.videoTracks.size() <= kStoryTrack)
            return false;
        // Read once before anything is placed, then moved on by each clip: a start of 100 with a
        // title of 50 and an asset of 200 puts them at 100 and 150, and the next clip at 350.
        std::int64_t at = StoryStart(state, found->second);
        for (Chapter const& chapter : story.chapters) {
            if (!chapter.visible)
                continue;
            std::vector<EntryId> clips;
            if (chapter.titleClipVisible) {
                host::model::MasterClip clip;
                clip.name = chapter.title;
                host::model::Media media;
                media.titler = true;
                media.titleText = chapter.title;
                clip.media.push_back(std::move(media));
                host::model::ApplyMediaDefaults(clip);
                clips.push_back(host::model::AddClipToProject(hostModel, state, clip, kStoryTitleKeyPrefix));
            }
            // An asset removed from the project since it was added is passed over.
            for (EntryId asset : chapter.assets)
                if (std::as_const(state).masterClips.count(asset))
                    clips.push_back(asset);
            for (EntryId id : clips) {
                // A copy, because PlaceClip gets the state to change and a reference into it might
                // not last.
                host::model::MasterClip const clip = std::as_const(state).masterClips.at(id);
                if (host::model::PlaceClip(hostModel, state, sequence, kStoryTrack, clip, at) == host::model::kNoEntry)
                    return false;
                at += clip.duration;
                ++placed;
            }
        }
        return placed > 0;
    });
    changes.Announce();
    // Logs 0 for a refused edit, even if some clips had been counted before one failed.
    host::HostLog::Instance().Record("LT::VideoStory::Publish", {std::to_string(published ? placed : 0)});
    return published;
}

}  // namespace LT
