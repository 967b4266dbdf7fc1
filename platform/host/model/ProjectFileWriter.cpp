// The writing half of ProjectFile: the project and the host-wide sections as one JSON document
// that the reader takes back to the same model.
#include <algorithm>
#include <numeric>
#include <unordered_set>

#include <nlohmann/json.hpp>

#include "kelcore/utility/StringConversion.h"
#include "kelmediatypes/FrameRate.h"
#include "model/HostModel.h"
#include "model/MediaTypes.h"
#include "model/ProjectFile.h"
#include "model/ProjectFileNames.h"

namespace host::model {
namespace {

using Json = nlohmann::ordered_json;
using kelcore::utility::UTF16toStdString;
using namespace file_names;

std::string Utf8(kelcore::UTF16String const& text)
{
    return UTF16toStdString(text);
}

// The duration of one frame as [frames, seconds], the smallest such pair.
Json Rate(std::int64_t frameDuration)
{
    std::int64_t const divisor = std::gcd(kelmediatypes::kTicksPerSecond, frameDuration);
    return Json::array({kelmediatypes::kTicksPerSecond / divisor, frameDuration / divisor});
}

Json WriteValue(ParameterValue const& value)
{
    if (value.size() == 1)
        return value.front();
    Json list = Json::array();
    for (double number : value)
        list.push_back(number);
    return list;
}

Json WriteParameters(std::vector<Parameter> const& params)
{
    Json list = Json::array();
    for (Parameter const& parameter : params) {
        Json json = {{"name", Utf8(parameter.name)}, {"type", parameter.type}};
        if (!parameter.value.empty())
            json["value"] = WriteValue(parameter.value);
        if (!parameter.keyframes.empty()) {
            Json keyframes = Json::array();
            for (Keyframe const& key : parameter.keyframes)
                keyframes.push_back({{"time", key.ticks}, {"value", WriteValue(key.value)},
                    {"interpolation", NameOf(kInterpolations, int(key.interpolation))}});
            json["keyframes"] = std::move(keyframes);
        }
        list.push_back(std::move(json));
    }
    return list;
}

Json WriteComponents(ProjectState const& state, std::vector<EntryId> const& chain)
{
    Json list = Json::array();
    for (EntryId id : chain) {
        Component const& component = state.components.at(id);
        list.push_back({{"name", Utf8(component.displayName)}, {"id", component.componentId},
            {"params", WriteParameters(component.params)}});
    }
    return list;
}

// Items name their clips by key, so a file whose keys are missing or used twice would not open
// again: such a project is not written at all.
void ExpectReadableKey(MasterClip const& clip, std::unordered_set<std::string>& keys)
{
    if (clip.key.empty())
        throw ProjectFileError("project file: cannot write clip " + Utf8(clip.name) + ": it has no key");
    if (!keys.insert(clip.key).second)
        throw ProjectFileError("project file: cannot write clip " + Utf8(clip.name) + ": its key \"" + clip.key
            + "\" is used by another clip too");
}

Json WriteClip(MasterClip const& master)
{
    Json media = Json::array();
    for (Media const& entry : master.media) {
        Json json = Json::object();
        if (!entry.path.empty())
            json["path"] = entry.path;
        if (entry.titler)
            json["title"] = Utf8(entry.titleText);
        media.push_back(std::move(json));
    }
    Json json = {{"key", master.key}, {"name", Utf8(master.name)}, {"media", std::move(media)}};
    json["video"] = master.video ? Json {{"width", master.video->width}, {"height", master.video->height},
                        {"frameRate", Rate(master.video->frameDuration)}}
                                 : Json(nullptr);
    json["audio"] = master.audioFrameDuration ? Json {{"sampleRate", Rate(*master.audioFrameDuration)}} : Json(nullptr);
    json["still"] = master.still;
    json["duration"] = master.duration;
    struct Point {
        char const* key;
        std::optional<std::int64_t> const& value;
    };
    for (Point const& point : {Point {"videoIn", master.videoPoints.in}, Point {"videoOut", master.videoPoints.out},
             Point {"audioIn", master.audioPoints.in}, Point {"audioOut", master.audioPoints.out}})
        if (point.value)
            json[point.key] = *point.value;
    if (master.mediaId != 0)
        json["mediaId"] = master.mediaId;
    if (!master.analyzed.empty()) {
        Json analyzed = Json::array();
        for (kelcore::UTF16String const& filter : master.analyzed)
            analyzed.push_back(Utf8(filter));
        json["analyzed"] = std::move(analyzed);
    }
    return json;
}

Json WriteItem(ProjectState const& state, TrackItem const& item, MediaKind media)
{
    Json json;
    if (char const* const kind = NameOf(kItemKinds, item.kind))
        json["kind"] = kind;
    else
        json["kind"] = item.kind;
    json["start"] = item.start;
    json["end"] = item.end;
    if (item.mediaType != MediaTypeOf(media)) {
        if (item.mediaType == kVideoMediaType)
            json["mediaType"] = "video";
        else if (item.mediaType == kAudioMediaType)
            json["mediaType"] = "audio";
        else
            json["mediaType"] = item.mediaType.AsStdString();
    }
    if (item.childClip) {
        MasterClip const& master = state.masterClips.at(item.childClip->masterClip);
        json["clip"] = master.key;
        if (item.childClip->name != master.name)
            json["name"] = Utf8(item.childClip->name);
    }
    if (!item.components.empty())
        json["components"] = WriteComponents(state, item.components);
    if (item.autoEditMovie)
        json["autoEditMovie"] = true;
    if (item.smartTrimValid)
        json["smartTrim"] = true;
    return json;
}

Json WriteTrack(ProjectState const& state, Track const& track)
{
    Json json = {{"name", Utf8(track.name)}};
    if (track.role != TrackRole::kNone)
        json["role"] = NameOf(kRoles, int(track.role));
    if (track.media == MediaKind::kAudio) {
        char const* const channels = NameOf(kChannels, track.channelType);
        json["channels"] = channels ? channels : NameOf(kChannels, kChannelStereo);
        json["autoDuck"] = track.autoDuckCriteria;
        json["components"] = WriteComponents(state, track.components);
    }
    Json items = Json::array();
    for (EntryId id : track.items)
        items.push_back(WriteItem(state, state.items.at(id), track.media));
    json["items"] = std::move(items);
    return json;
}

Json WriteSequence(ProjectState const& state, Sequence const& sequence)
{
    Json json = {{"name", Utf8(sequence.name)}, {"guid", sequence.guid.AsStdString()},
        {"videoFrameRate", Rate(sequence.videoFrameDuration)}, {"playerPosition", sequence.playerPosition}};
    for (MediaKind media : {MediaKind::kVideo, MediaKind::kAudio}) {
        Json tracks = Json::array();
        for (EntryId id : sequence.TracksOf(media))
            tracks.push_back(WriteTrack(state, state.tracks.at(id)));
        json[media == MediaKind::kVideo ? "videoTracks" : "audioTracks"] = std::move(tracks);
    }
    return json;
}

std::size_t SequenceIndex(ProjectState const& state, EntryId sequence)
{
    auto const& list = state.project.sequences;
    return static_cast<std::size_t>(std::find(list.begin(), list.end(), sequence) - list.begin());
}

Json WriteProjectItem(ProjectState const& state, ProjectItem const& item)
{
    switch (item.kind) {
    case ProjectItemKind::kMedia: {
        MasterClip const& master = state.masterClips.at(item.masterClip);
        Json json = {{"clip", master.key}};
        if (item.name != master.name)
            json["name"] = Utf8(item.name);
        return json;
    }
    case ProjectItemKind::kSequence: {
        EntryId const sequence = state.masterClips.at(item.masterClip).sequence;
        Json json = {{"sequence", SequenceIndex(state, sequence)}};
        if (item.name != state.sequences.at(sequence).name)
            json["name"] = Utf8(item.name);
        return json;
    }
    case ProjectItemKind::kBin: {
        Json children = Json::array();
        for (EntryId child : item.children)
            children.push_back(WriteProjectItem(state, state.projectItems.at(child)));
        return {{"bin", Utf8(item.name)}, {"items", std::move(children)}};
    }
    case ProjectItemKind::kOther:
        break;
    }
    return {{"other", Utf8(item.name)}};
}

Json WriteModules(InstalledModules const& installed)
{
    Json modules = Json::array();
    for (EffectModule const& module : installed.modules) {
        Json json = {{"kind", NameOf(kModuleKinds, int(module.kind))}, {"name", Utf8(module.name)}};
        if (!module.channelTypes.empty()) {
            Json channels = Json::array();
            for (std::int32_t channel : module.channelTypes)
                channels.push_back(NameOf(kChannels, channel));
            json["channels"] = std::move(channels);
        }
        if (!module.params.empty())
            json["params"] = WriteParameters(module.params);
        modules.push_back(std::move(json));
    }
    return modules;
}

Json WriteCatalogue(MediaCatalogue const& catalogue)
{
    Json tags = Json::object();
    for (auto const& [id, name] : catalogue.tagNames)
        tags[std::to_string(id)] = Utf8(name);
    Json media = Json::object();
    for (auto const& [id, record] : catalogue.media)
        media[std::to_string(id)] = {{"tags", record.tags}, {"xmp", record.xmpPath}};
    return {{"tags", std::move(tags)}, {"media", std::move(media)}};
}

}  // namespace

std::string ProjectFile::Format(ProjectState const& state, HostModel const& model)
{
    Json document = {{"format", kFormatName}, {"version", kFormatVersion}, {"name", Utf8(state.project.name)}};
    if (!state.project.settings.empty())
        document["settings"] = Utf8(state.project.settings);
    Json clips = Json::array();
    std::unordered_set<std::string> keys;
    for (EntryId id : state.project.masterClips) {
        MasterClip const& clip = state.masterClips.at(id);
        ExpectReadableKey(clip, keys);
        clips.push_back(WriteClip(clip));
    }
    document["clips"] = std::move(clips);
    Json sequences = Json::array();
    for (EntryId id : state.project.sequences)
        sequences.push_back(WriteSequence(state, state.sequences.at(id)));
    document["sequences"] = std::move(sequences);
    document["activeSequence"] = state.project.activeSequence == kNoEntry
        ? Json(nullptr)
        : Json(SequenceIndex(state, state.project.activeSequence));
    Json bins = Json::array();
    if (auto const root = state.projectItems.find(state.project.rootBin); root != state.projectItems.end())
        for (EntryId child : root->second.children)
            bins.push_back(WriteProjectItem(state, state.projectItems.at(child)));
    document["bins"] = std::move(bins);
    document["modules"] = WriteModules(model.Modules());
    if (model.Catalogue().available)
        document["catalogue"] = WriteCatalogue(model.Catalogue());
    Json filters = Json::array();
    for (kelcore::UTF16String const& filter : model.Analysis().filters)
        filters.push_back(Utf8(filter));
    document["analysisFilters"] = std::move(filters);
    return document.dump(2) + "\n";
}

}  // namespace host::model
