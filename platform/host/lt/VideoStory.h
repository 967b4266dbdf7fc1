// The story the host's guided video-story workflow builds: chapters of assets from a template.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "kelcore/UTF16String.h"
#include "model/EntryId.h"

namespace LT {

// One story at a time, made from one of the host's templates and kept while the host runs (the
// project file does not hold it; publishing puts its clips on the timeline, which it does). The
// numbers scripts pass mean: chapters by their place in the story from 0; an asset by its place
// among the project's assets (its clips with pictures that are no title or sequence, in the
// project's order); a position in a list from 0, where a negative one or one past the end means
// the end. Main thread only.
class VideoStory {
public:
    struct ChapterTemplate {
        kelcore::UTF16String title;
        std::uint32_t mood = 0;
    };
    struct Template {
        kelcore::UTF16String name;
        std::vector<ChapterTemplate> chapters;
    };
    struct Chapter {
        kelcore::UTF16String title;
        std::uint32_t mood = 0;
        std::uint32_t moodIntensity = kDefaultMoodIntensity;
        bool visible = true;
        bool titleClipVisible = true;
        std::vector<host::model::EntryId> assets;  // master clips, in the chapter's order
    };
    struct Story {
        kelcore::UTF16String templateName;
        std::vector<Chapter> chapters;
        std::int32_t selected = 0;
        bool processed = false;  // since the last change
    };

    static constexpr std::uint32_t kDefaultMoodIntensity = 50;
    static constexpr std::uint32_t kMostMoodIntensity = 100;

    static VideoStory& Instance();
    // Back to a host with no story, its default templates and moods.
    void Reset();

    std::vector<Template> const& Templates() const { return mTemplates; }
    std::vector<kelcore::UTF16String> TemplateNames() const;
    std::vector<kelcore::UTF16String> const& Moods() const { return mMoods; }
    Story const* Current() const { return mStory ? &*mStory : nullptr; }

    // A new story from the template (false for a name it has not); with keepAssets the assets of
    // the story before stay in the chapters of the same place.
    bool Create(kelcore::UTF16String const& templateName, bool keepAssets);
    bool AddChapter();
    bool DeleteChapter(std::int32_t chapter);
    bool SelectChapter(std::int32_t chapter);
    bool SetTitle(std::int32_t chapter, kelcore::UTF16String const& title);
    bool SetVisible(std::int32_t chapter, bool visible);
    bool SetTitleClipVisible(std::int32_t chapter, bool visible);
    bool MoveChapter(std::uint32_t chapter, std::int32_t position);
    bool AddAsset(std::int32_t chapter, std::uint32_t asset, std::int32_t position);
    bool MoveAsset(std::uint32_t fromChapter, std::uint32_t index, std::uint32_t toChapter, std::int32_t position);
    bool SetMood(std::uint32_t chapter, std::uint32_t mood, std::uint32_t intensity);
    // Another mood at the chapter's intensity.
    bool ChangeMood(std::uint32_t chapter, std::uint32_t mood);
    // Ready to publish: a story with at least one shown chapter that has a title clip or assets.
    bool Process();
    bool ProcessChapter(std::int32_t chapter);

    std::int32_t ChapterCount() const;
    // The assets the project offers the story.
    std::int32_t AssetCount() const;
    std::int32_t AssetCountOf(std::uint32_t chapter) const;

    // Puts a processed story's shown chapters after the last item of the active sequence's
    // lowest tracks, in order: the chapter's title clip (when shown), then its assets; one
    // undoable edit. False without a processed story, an active sequence or anything to place.
    bool Publish();

private:
    VideoStory();
    Chapter* ChapterAt(std::int64_t chapter);
    void Changed();

    std::vector<Template> mTemplates;
    std::vector<kelcore::UTF16String> mMoods;
    std::optional<Story> mStory;
};

}  // namespace LT
