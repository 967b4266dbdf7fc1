// Reads arbitrary texts as project files of the simulated host.
//
// - A text the reader refuses must be refused with a ProjectFileError: anything else thrown, a
//   crash, a hang or running out of memory is a fault.
// - A project it takes must hold what README.md ("Projects") promises of a valid file: times
//   of 0 or more, items that end at or after their start and do not overlap, the clip of every
//   clip item, references that name entries, sizes and rates in range, bins no deeper than the
//   limit.
// - A project it takes is written, the written text read again and written again: the second
//   text must equal the first, and the reader must take what the writer wrote.
//
// Most texts a byte-level mutation makes of a JSON document are no JSON, so the mutator mostly
// works on the document instead: it changes, removes, copies or adds one value of it.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "model/HostModel.h"
#include "model/ProjectFile.h"

extern "C" std::size_t LLVMFuzzerMutate(std::uint8_t* data, std::size_t size, std::size_t maxSize);

namespace {

using host::model::EntryId;
using host::model::HostModel;
using host::model::kNoEntry;
using host::model::ProjectFile;
using host::model::ProjectFileError;
using host::model::ProjectItemKind;
using host::model::ProjectState;
using Json = nlohmann::json;

[[noreturn]] void Fail(char const* what, std::string const& detail)
{
    std::fprintf(stderr, "fuzz check failed: %s\n%s\n", what, detail.c_str());
    std::abort();
}

void Check(bool condition, char const* what, std::string const& detail = {})
{
    if (!condition)
        Fail(what, detail);
}

void CheckParameters(std::vector<host::model::Parameter> const& params)
{
    for (host::model::Parameter const& parameter : params)
        for (std::size_t i = 0; i < parameter.keyframes.size(); ++i) {
            Check(parameter.keyframes[i].ticks >= 0, "a keyframe lies before 0");
            Check(i == 0 || parameter.keyframes[i - 1].ticks < parameter.keyframes[i].ticks,
                "keyframes are out of time order");
        }
}

void CheckComponents(ProjectState const& state, std::vector<EntryId> const& chain, EntryId owner)
{
    for (EntryId id : chain) {
        auto const component = state.components.find(id);
        Check(component != state.components.end(), "a chain names no component");
        Check(component->second.owner == owner, "a component has another owner");
        CheckParameters(component->second.params);
    }
}

void CheckTrack(ProjectState const& state, EntryId id, EntryId sequence, host::model::MediaKind media)
{
    auto const found = state.tracks.find(id);
    Check(found != state.tracks.end(), "a sequence names no track");
    host::model::Track const& track = found->second;
    Check(track.sequence == sequence && track.media == media, "a track is not of its sequence");
    CheckComponents(state, track.components, id);
    host::model::TrackItem const* before[2] = {nullptr, nullptr};
    host::model::TrackItem const* previous = nullptr;
    for (EntryId itemId : track.items) {
        auto const entry = state.items.find(itemId);
        Check(entry != state.items.end(), "a track names no item");
        host::model::TrackItem const& item = entry->second;
        Check(item.track == id, "an item is not of its track");
        Check(item.start >= 0 && item.start <= item.end, "an item's times are out of range",
            std::to_string(item.start) + " to " + std::to_string(item.end));
        Check(!previous || previous->start < item.start || (previous->start == item.start && previous->end <= item.end),
            "the items of a track are out of order");
        previous = &item;
        host::model::TrackItem const*& layer = before[item.kind == MK::kTrackItemType_Transition ? 1 : 0];
        Check(!layer || layer->end <= item.start, "the items of a track overlap",
            std::to_string(layer ? layer->end : 0) + " > " + std::to_string(item.start));
        layer = &item;
        Check(item.kind != MK::kTrackItemType_Clip || item.childClip, "a clip item has no clip");
        if (item.childClip)
            Check(state.masterClips.count(item.childClip->masterClip) == 1, "an item names no master clip");
        CheckComponents(state, item.components, itemId);
    }
}

void CheckBin(ProjectState const& state, EntryId id, std::size_t depth)
{
    auto const found = state.projectItems.find(id);
    Check(found != state.projectItems.end(), "a bin names no entry");
    host::model::ProjectItem const& item = found->second;
    if (item.kind == ProjectItemKind::kMedia || item.kind == ProjectItemKind::kSequence) {
        auto const master = state.masterClips.find(item.masterClip);
        Check(master != state.masterClips.end(), "a bin entry names no master clip");
        Check((item.kind == ProjectItemKind::kSequence) == (master->second.sequence != kNoEntry),
            "a bin entry names a master clip of the other kind");
    }
    if (item.kind == ProjectItemKind::kBin) {
        // The root bin lies at depth 0, the entries of "bins" at 1.
        Check(item.children.empty() || depth < ProjectFile::kMaxBinDepth, "bins are nested deeper than the limit");
        for (EntryId child : item.children)
            CheckBin(state, child, depth + 1);
    }
}

void CheckProject(ProjectState const& state)
{
    constexpr std::int64_t kInt32Max = std::numeric_limits<std::int32_t>::max();
    for (auto const& [id, master] : state.masterClips) {
        Check(master.duration >= 0, "a clip's duration is negative");
        if (master.video) {
            Check(master.video->width >= 1 && master.video->width <= kInt32Max && master.video->height >= 1
                    && master.video->height <= kInt32Max,
                "a clip's frame size is out of range");
            Check(master.video->frameDuration > 0, "a clip's frame rate is not positive");
        }
        Check(!master.audioFrameDuration || *master.audioFrameDuration > 0, "a clip's sample rate is not positive");
        for (std::optional<std::int64_t> const& point :
            {master.videoPoints.in, master.videoPoints.out, master.audioPoints.in, master.audioPoints.out})
            Check(!point || (*point >= 0 && *point <= master.duration), "a clip's in or out point lies outside it");
    }
    Check(state.project.activeSequence == kNoEntry || state.sequences.count(state.project.activeSequence) == 1,
        "the active sequence is none of the project's");
    for (EntryId id : state.project.sequences) {
        auto const found = state.sequences.find(id);
        Check(found != state.sequences.end(), "the project names no sequence");
        Check(found->second.playerPosition >= 0, "a player position is negative");
        Check(found->second.videoFrameDuration > 0, "a sequence's frame rate is not positive");
        for (host::model::MediaKind media : {host::model::MediaKind::kVideo, host::model::MediaKind::kAudio})
            for (EntryId track : found->second.TracksOf(media))
                CheckTrack(state, track, id, media);
    }
    CheckBin(state, state.project.rootBin, 0);
}

// ---- The mutator.

std::size_t Pick(std::mt19937& random, std::size_t count)
{
    return std::uniform_int_distribution<std::size_t>(0, count - 1)(random);
}

// Values that stand at the edges of the file's ranges, and texts it knows.
Json SomeValue(std::mt19937& random)
{
    static char const* const kTexts[] = {"", "x", "vn-project", "clip", "gap", "transition", "preview", "feedback",
        "none", "narration", "soundtrack", "mono", "stereo", "5.1", "linear", "hold", "videoFilter", "audioFilter",
        "videoTransition", "audioTransition", "video", "audio", "beach", "city", "title", "voice", "music", "0", "1",
        "01", "4294967296", "2E359DD4-A310-4253-BA5C-2308FF0BA17C", "media/Beach.mov"};
    static std::int64_t const kSigned[] = {0, 1, -1, 2, 5, 10, 30000, 1001, 48000, 254016000000, 8475667200,
        std::numeric_limits<std::int32_t>::max(), std::int64_t(std::numeric_limits<std::int32_t>::max()) + 1,
        std::numeric_limits<std::int32_t>::min(), std::int64_t(std::numeric_limits<std::int32_t>::min()) - 1,
        std::numeric_limits<std::uint32_t>::max(), std::int64_t(std::numeric_limits<std::uint32_t>::max()) + 1,
        std::numeric_limits<std::int64_t>::max(), std::numeric_limits<std::int64_t>::min()};
    switch (Pick(random, 9)) {
    case 0:
        return nullptr;
    case 1:
        return Pick(random, 2) == 0;
    case 2:
        return std::numeric_limits<std::uint64_t>::max() - Pick(random, 2);
    case 3:
        return std::vector<double> {0.5, 1e308, -0.0}[Pick(random, 3)];
    case 4:
        return Json::array();
    case 5:
        return Json::object();
    case 6:
    case 7:
        return kSigned[Pick(random, std::size(kSigned))];
    default:
        return kTexts[Pick(random, std::size(kTexts))];
    }
}

char const* SomeKey(std::mt19937& random)
{
    static char const* const kKeys[] = {"format", "version", "name", "settings", "clips", "key", "media", "path",
        "title", "video", "width", "height", "frameRate", "audio", "sampleRate", "still", "duration", "videoIn",
        "videoOut", "audioIn", "audioOut", "mediaId", "analyzed", "sequences", "guid", "videoFrameRate",
        "playerPosition", "videoTracks", "audioTracks", "activeSequence", "role", "channels", "autoDuck", "components",
        "items", "kind", "start", "end", "mediaType", "clip", "autoEditMovie", "smartTrim", "id", "params", "type",
        "value", "keyframes", "time", "interpolation", "bins", "bin", "sequence", "other", "modules", "catalogue",
        "tags", "xmp", "analysisFilters", "1", "5"};
    return kKeys[Pick(random, std::size(kKeys))];
}

// Changes one value of the document: replaces it, nudges a number, removes, copies or adds a
// member or element, or puts a copy of another value of the document in its place.
void MutateDocument(Json& document, std::mt19937& random)
{
    std::vector<Json*> values;
    std::vector<Json*> pending = {&document};
    while (!pending.empty() && values.size() < 20000) {
        Json* value = pending.back();
        pending.pop_back();
        values.push_back(value);
        if (value->is_structured())
            for (Json& child : *value)
                pending.push_back(&child);
    }
    Json& target = *values[Pick(random, values.size())];
    switch (Pick(random, 6)) {
    case 0:
        target = SomeValue(random);
        return;
    case 1:  // a whole number one up or down
        if (target.is_number_integer()) {
            __int128 number = target.is_number_unsigned() ? __int128(target.get<std::uint64_t>())
                                                          : __int128(target.get<std::int64_t>());
            number += __int128(Pick(random, 3)) - 1;
            if (number < 0 && number >= std::numeric_limits<std::int64_t>::min())
                target = static_cast<std::int64_t>(number);
            else if (number >= 0 && number <= std::numeric_limits<std::uint64_t>::max())
                target = static_cast<std::uint64_t>(number);
        } else {
            target = SomeValue(random);
        }
        return;
    case 2:  // remove a member or an element
        if (target.is_object() && !target.empty()) {
            auto member = target.begin();
            std::advance(member, static_cast<std::ptrdiff_t>(Pick(random, target.size())));
            target.erase(member);
        } else if (target.is_array() && !target.empty()) {
            target.erase(target.begin() + static_cast<std::ptrdiff_t>(Pick(random, target.size())));
        }
        return;
    case 3:  // copy an element within its list, or another value of the document into this one
        if (target.is_array() && !target.empty()) {
            Json const copy = target[Pick(random, target.size())];
            target.insert(target.begin() + static_cast<std::ptrdiff_t>(Pick(random, target.size() + 1)), copy);
        } else {
            target = Json(*values[Pick(random, values.size())]);
        }
        return;
    case 4:  // add a member the file knows, or an element
        if (target.is_object())
            target[SomeKey(random)] = Pick(random, 2) == 0 ? SomeValue(random) : *values[Pick(random, values.size())];
        else if (target.is_array())
            target.push_back(SomeValue(random));
        else
            target = SomeValue(random);
        return;
    default:  // swap two elements of a list
        if (target.is_array() && target.size() > 1)
            std::swap(target[Pick(random, target.size())], target[Pick(random, target.size())]);
        else
            target = SomeValue(random);
        return;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    HostModel& model = HostModel::Instance();
    // Each input starts from a fresh host: a file that names modules or a catalogue changes the
    // model for the next one.
    model.Reset();
    std::string const text(reinterpret_cast<char const*>(data), size);
    std::string first;
    try {
        ProjectState const state = ProjectFile::Parse(text, model);
        CheckProject(state);
        first = ProjectFile::Format(state, model);
    } catch (ProjectFileError const&) {
        return 0;
    }
    std::string second;
    try {
        second = ProjectFile::Format(ProjectFile::Parse(first, model), model);
    } catch (ProjectFileError const& error) {
        Fail("the reader refuses what the writer wrote", std::string(error.what()) + "\n" + first);
    }
    if (second != first)
        Fail("a written project reads back to another one", first + "\n---- then ----\n" + second);
    return 0;
}

extern "C" std::size_t LLVMFuzzerCustomMutator(std::uint8_t* data, std::size_t size, std::size_t maxSize, unsigned seed)
{
    std::mt19937 random(seed);
    // Deep documents are parsed (the parser does not recurse) but not walked by this mutator.
    Json document = Json::parse(data, data + size, nullptr, false);
    if (document.is_discarded() || Pick(random, 8) == 0)
        return LLVMFuzzerMutate(data, size, maxSize);
    int depth = 0, deepest = 0;
    for (std::size_t i = 0; i < size; ++i) {
        depth += data[i] == '[' || data[i] == '{';
        depth -= data[i] == ']' || data[i] == '}';
        deepest = std::max(deepest, depth);
    }
    if (deepest > 2 * ProjectFile::kMaxNesting)
        return LLVMFuzzerMutate(data, size, maxSize);
    for (std::size_t count = 1 + Pick(random, 3); count > 0; --count)
        MutateDocument(document, random);
    std::string const text = document.dump();
    if (text.size() > maxSize)
        return LLVMFuzzerMutate(data, size, maxSize);
    std::memcpy(data, text.data(), text.size());
    return text.size();
}
