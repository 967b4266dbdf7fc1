/*
 * Chooses tags for a clip by hashing its media and records them in the media catalogue. Analyze
 * first marks the clip, then works on a copy of the catalogue, adds what TagsOf picked, and hands
 * the copy back to the model.
 */
#include "app/MediaAnalyzer.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>

#include "model/HostModel.h"

namespace host {
namespace {

constexpr std::uint64_t kOffset = 14695981039346656037ull;
constexpr std::uint64_t kPrime = 1099511628211ull;

// FNV-1a with the seed mixed into the start value, so the same bytes give a different hash for
// each seed. The multiplication is meant to wrap around in 64 bits.
std::uint64_t Hash(std::string const& bytes, std::uint64_t seed)
{
    std::uint64_t hash = kOffset ^ seed;
    for (unsigned char const byte : bytes)
        hash = (hash ^ byte) * kPrime;
    return hash;
}

std::string ContentOf(model::MasterClip const& clip)
{
    // A clip without media still gets tags, from the hash of empty content. Otherwise only the
    // first media file counts.
    if (clip.media.empty())
        return std::string();
    std::ifstream file(clip.media.front().path, std::ios::binary);
    if (!file)
        return clip.media.front().path;
    return std::string(std::istreambuf_iterator<char>(file), {});
}

}  // namespace

std::vector<std::int32_t> MediaAnalyzer::TagsOf(kelcore::UTF16String const& filter, model::MasterClip const& clip)
{
    model::AnalysisPlugins const& analysis = model::HostModel::Instance().Analysis();
    auto const groups = analysis.tagGroups.find(filter);
    std::vector<std::int32_t> tags;
    if (groups == analysis.tagGroups.end())
        return tags;
    std::string const content = ContentOf(clip);
    std::uint64_t seed = 0;
    for (std::vector<std::int32_t> const& group : groups->second) {
        // The seed moves on only for groups that have tags: sizes 3, 0 and 4 use seeds 1 and 2,
        // and the empty group also avoids a remainder by zero. A hash of 10 in a group of 3 picks
        // index 1.
        if (!group.empty())
            tags.push_back(group[Hash(content, ++seed) % group.size()]);
    }
    return tags;
}

bool MediaAnalyzer::Analyze(model::ProjectState& state, model::EntryId clipId, kelcore::UTF16String const& filter)
{
    model::HostModel& hostModel = model::HostModel::Instance();
    model::MasterClip const& clip = std::as_const(state).masterClips.at(clipId);
    bool changed = false;
    if (std::find(clip.analyzed.begin(), clip.analyzed.end(), filter) == clip.analyzed.end()) {
        state.masterClips.at(clipId).analyzed.push_back(filter);
        changed = true;
    }
    model::MediaCatalogue catalogue = hostModel.Catalogue();
    // The mark on the clip stands even when there is nowhere to keep tags, so it still counts as a
    // change.
    if (!catalogue.available || clip.mediaId == model::kUncataloguedMedia)
        return changed;
    model::MediaCatalogue::Media& media = catalogue.media[clip.mediaId];
    model::AnalysisPlugins const& analysis = hostModel.Analysis();
    for (std::int32_t const tag : TagsOf(filter, clip)) {
        std::uint32_t const id = static_cast<std::uint32_t>(tag);
        auto const text = analysis.tagTexts.find(tag);
        if (text != analysis.tagTexts.end())
            catalogue.tagNames[id] = text->second;
        // Tags already present are not added twice, so repeating an analysis with the same result
        // reports no change; a refreshed tag name alone does not count either.
        if (std::find(media.tags.begin(), media.tags.end(), id) == media.tags.end()) {
            media.tags.push_back(id);
            changed = true;
        }
    }
    hostModel.SetCatalogue(std::move(catalogue));
    return changed;
}

}  // namespace host
