#include "model/ProjectFileReader.h"

#include "kelcore/utility/StringConversion.h"
#include "kelmediatypes/FrameRate.h"
#include "model/HostModel.h"
#include "model/MediaDefaults.h"
#include "model/MediaTypes.h"
#include "model/ParameterTypes.h"
#include "model/ProjectFile.h"
#include "model/ProjectFileNames.h"

namespace host::model {
namespace {

using Json = ProjectFileReader::Json;
using kelcore::utility::UTF16toStdString;
using kelcore::utility::UTF8to16;
using namespace file_names;

std::string Place(std::string const& where, std::size_t index)
{
    return where + "[" + std::to_string(index) + "]";
}
std::string Join(std::string const& where, char const* key)
{
    return where.empty() ? key : where + "." + key;
}

[[noreturn]] void Fail(std::string const& where, std::string const& what)
{
    throw ProjectFileError("project file: " + (where.empty() ? std::string() : where + ": ") + what);
}
void Expect(bool ok, std::string const& where, std::string const& what)
{
    if (!ok)
        Fail(where, what);
}

Json const& Array(Json const& object, char const* key, std::string const& where)
{
    static Json const kEmpty = Json::array();
    if (!object.contains(key))
        return kEmpty;
    Json const& value = object.at(key);
    Expect(value.is_array(), Join(where, key), "must be a list");
    return value;
}

Json const* Object(Json const& object, char const* key, std::string const& where)
{
    if (!object.contains(key))
        return nullptr;
    Json const& value = object.at(key);
    Expect(value.is_object(), Join(where, key), "must be an object");
    return &value;
}

kelcore::UTF16String Text(
    Json const& object, char const* key, std::string const& where, kelcore::UTF16String const& fallback)
{
    if (!object.contains(key))
        return fallback;
    Json const& value = object.at(key);
    Expect(value.is_string(), Join(where, key), "must be a text");
    return UTF8to16(value.get<std::string>());
}

std::int64_t Integer(Json const& object, char const* key, std::string const& where, std::int64_t fallback)
{
    if (!object.contains(key))
        return fallback;
    Json const& value = object.at(key);
    Expect(value.is_number_integer(), Join(where, key), "must be a whole number");
    return value.get<std::int64_t>();
}

std::optional<std::int64_t> OptionalInteger(Json const& object, char const* key, std::string const& where)
{
    if (!object.contains(key))
        return std::nullopt;
    return Integer(object, key, where, 0);
}

bool Flag(Json const& object, char const* key, std::string const& where)
{
    if (!object.contains(key))
        return false;
    Json const& value = object.at(key);
    Expect(value.is_boolean(), Join(where, key), "must be true or false");
    return value.get<bool>();
}

template <std::size_t N>
int NamedValueOf(Json const& value, std::string const& where, NamedValue const (&table)[N])
{
    if (value.is_string())
        for (NamedValue const& entry : table)
            if (value.get<std::string>() == entry.text)
                return entry.value;
    Fail(where, "is not one of the known names");
}

template <std::size_t N>
int Named(Json const& object, char const* key, std::string const& where, NamedValue const (&table)[N], int fallback)
{
    return object.contains(key) ? NamedValueOf(object.at(key), Join(where, key), table) : fallback;
}

// A rate written as [numerator, denominator] frames per second, as the duration of one frame.
std::int64_t FrameDuration(Json const& object, char const* key, std::string const& where, std::int64_t fallback)
{
    if (!object.contains(key))
        return fallback;
    Json const& value = object.at(key);
    Expect(value.is_array() && value.size() == 2 && value[0].is_number_integer() && value[1].is_number_integer(),
        Join(where, key), "must be [frames, seconds]");
    kelmediatypes::FrameRate const rate
        = kelmediatypes::FrameRate::FromFramesPerSecond(value[0].get<std::int64_t>(), value[1].get<std::int64_t>());
    Expect(rate != kelmediatypes::kFrameRate_Zero, Join(where, key), "must be a positive rate");
    return rate.GetTicksPerFrame();
}

ParameterValue ReadValue(Json const& value, std::string const& where)
{
    if (value.is_boolean())
        return {value.get<bool>() ? 1.0 : 0.0};
    if (value.is_number())
        return {value.get<double>()};
    Expect(value.is_array(), where, "must be a number, true or false, or a list of numbers");
    ParameterValue numbers;
    for (Json const& number : value) {
        Expect(number.is_number(), where, "must be a list of numbers");
        numbers.push_back(number.get<double>());
    }
    return numbers;
}

Parameter ReadParameter(Json const& json, std::string const& where)
{
    Expect(json.is_object(), where, "must be an object");
    Parameter parameter;
    parameter.name = Text(json, "name", where, u"");
    parameter.type = static_cast<std::int32_t>(Integer(json, "type", where, kParamNone));
    if (json.contains("value"))
        parameter.value = ReadValue(json.at("value"), Join(where, "value"));
    Json const& keyframes = Array(json, "keyframes", where);
    for (std::size_t i = 0; i < keyframes.size(); ++i) {
        std::string const at = Place(Join(where, "keyframes"), i);
        Expect(keyframes[i].is_object(), at, "must be an object");
        Keyframe key;
        key.ticks = Integer(keyframes[i], "time", at, 0);
        Expect(parameter.keyframes.empty() || parameter.keyframes.back().ticks < key.ticks, Join(at, "time"),
            "must come after the keyframe before it");
        Expect(keyframes[i].contains("value"), Join(at, "value"), "is missing");
        key.value = ReadValue(keyframes[i].at("value"), Join(at, "value"));
        key.interpolation = static_cast<Interpolation>(
            Named(keyframes[i], "interpolation", at, kInterpolations, int(Interpolation::kLinear)));
        parameter.keyframes.push_back(std::move(key));
    }
    return parameter;
}

ClipPoints ReadPoints(Json const& object, char const* inKey, char const* outKey, std::string const& where)
{
    return ClipPoints {OptionalInteger(object, inKey, where), OptionalInteger(object, outKey, where)};
}

std::uint32_t Identifier(std::string const& text, std::string const& where)
{
    std::size_t used = 0;
    unsigned long value = 0;
    try {
        value = std::stoul(text, &used);
    } catch (std::exception const&) {
        Fail(where, "must be a number");
    }
    Expect(used == text.size() && value <= 0xFFFFFFFFul, where, "must be a 32-bit number");
    return static_cast<std::uint32_t>(value);
}

}  // namespace

ProjectFileReader::ProjectFileReader(HostModel& model, std::string path) : mModel(model)
{
    mState.project.path = std::move(path);
}

ProjectState ProjectFileReader::Read(Json const& document)
{
    Expect(document.is_object(), "", "the document must be an object");
    Expect(document.value("format", "") == kFormatName, "format", std::string("must be \"") + kFormatName + "\"");
    Expect(Integer(document, "version", "", kFormatVersion) == kFormatVersion, "version", "must be 1");
    mState.project.id = mModel.NewId();
    mState.project.name = Text(document, "name", "", u"Untitled");
    mState.project.settings = Text(document, "settings", "", u"");
    Json const& clips = Array(document, "clips", "");
    for (std::size_t i = 0; i < clips.size(); ++i)
        ReadClip(clips[i], Place("clips", i));
    Json const& sequences = Array(document, "sequences", "");
    for (std::size_t i = 0; i < sequences.size(); ++i)
        ReadSequence(sequences[i], Place("sequences", i));
    if (!mState.project.sequences.empty()
        && !(document.contains("activeSequence") && document.at("activeSequence").is_null())) {
        std::size_t const active = static_cast<std::size_t>(Integer(document, "activeSequence", "", 0));
        Expect(active < mState.project.sequences.size(), "activeSequence", "names no sequence");
        mState.project.activeSequence = mState.project.sequences[active];
    }
    ReadBins(document);
    if (document.contains("modules")) {
        InstalledModules modules;
        Json const& list = Array(document, "modules", "");
        for (std::size_t i = 0; i < list.size(); ++i)
            modules.modules.push_back(ReadModule(list[i], Place("modules", i)));
        mModules = std::move(modules);
    }
    if (Json const* catalogue = Object(document, "catalogue", ""))
        ReadCatalogue(*catalogue);
    if (document.contains("analysisFilters")) {
        AnalysisPlugins analysis;
        Json const& filters = Array(document, "analysisFilters", "");
        for (std::size_t i = 0; i < filters.size(); ++i) {
            Expect(filters[i].is_string(), Place("analysisFilters", i), "must be a text");
            analysis.filters.push_back(UTF8to16(filters[i].get<std::string>()));
        }
        mAnalysis = std::move(analysis);
    }
    return std::move(mState);
}

void ProjectFileReader::ReadClip(Json const& clip, std::string const& where)
{
    Expect(clip.is_object(), where, "must be an object");
    MasterClip master;
    master.id = mModel.NewId();
    master.key = UTF16toStdString(Text(clip, "key", where, u""));
    Expect(!master.key.empty(), Join(where, "key"), "is missing");
    Expect(mClipsByKey.count(master.key) == 0, Join(where, "key"), "is used twice");
    master.name = Text(clip, "name", where, UTF8to16(master.key));
    Json const& media = Array(clip, "media", where);
    for (std::size_t i = 0; i < media.size(); ++i) {
        std::string const at = Place(Join(where, "media"), i);
        Expect(media[i].is_object(), at, "must be an object");
        Media entry;
        entry.path = UTF16toStdString(Text(media[i], "path", at, u""));
        entry.titler = media[i].contains("title");
        entry.titleText = Text(media[i], "title", at, u"");
        master.media.push_back(std::move(entry));
    }
    ApplyMediaDefaults(master);
    if (clip.contains("video")) {
        if (clip.at("video").is_null()) {
            master.video.reset();
        } else {
            Json const& video = *Object(clip, "video", where);
            std::string const at = Join(where, "video");
            VideoFormat format;
            format.width = static_cast<std::uint32_t>(Integer(video, "width", at, format.width));
            format.height = static_cast<std::uint32_t>(Integer(video, "height", at, format.height));
            format.frameDuration = FrameDuration(video, "frameRate", at, format.frameDuration);
            master.video = format;
        }
    }
    if (clip.contains("audio")) {
        if (clip.at("audio").is_null()) {
            master.audioFrameDuration.reset();
        } else {
            Json const& audio = *Object(clip, "audio", where);
            master.audioFrameDuration = FrameDuration(
                audio, "sampleRate", Join(where, "audio"), kelmediatypes::kFrameRate_Audio48000.GetTicksPerFrame());
        }
    }
    master.still = clip.contains("still") ? Flag(clip, "still", where) : master.still;
    master.duration = Integer(clip, "duration", where, master.duration);
    master.videoPoints = ReadPoints(clip, "videoIn", "videoOut", where);
    master.audioPoints = ReadPoints(clip, "audioIn", "audioOut", where);
    master.mediaId = static_cast<std::uint32_t>(Integer(clip, "mediaId", where, 0));
    Json const& analyzed = Array(clip, "analyzed", where);
    for (std::size_t i = 0; i < analyzed.size(); ++i) {
        Expect(analyzed[i].is_string(), Place(Join(where, "analyzed"), i), "must be a text");
        master.analyzed.push_back(UTF8to16(analyzed[i].get<std::string>()));
    }
    mClipsByKey[master.key] = master.id;
    mState.project.masterClips.push_back(master.id);
    mState.masterClips[master.id] = std::move(master);
}

void ProjectFileReader::ReadSequence(Json const& json, std::string const& where)
{
    Expect(json.is_object(), where, "must be an object");
    Sequence sequence;
    sequence.id = mModel.NewId();
    sequence.name = Text(json, "name", where, u"Sequence");
    if (json.contains("guid")) {
        auto const guid = kelcore::utility::Guid::TryParse(Text(json, "guid", where, u""));
        Expect(guid.has_value(), Join(where, "guid"), "is no GUID");
        sequence.guid = *guid;
    } else {
        sequence.guid = kelcore::utility::Guid::Create();
    }
    sequence.videoFrameDuration = FrameDuration(json, "videoFrameRate", where, sequence.videoFrameDuration);
    sequence.playerPosition = Integer(json, "playerPosition", where, 0);
    for (MediaKind media : {MediaKind::kVideo, MediaKind::kAudio}) {
        char const* const key = media == MediaKind::kVideo ? "videoTracks" : "audioTracks";
        Json const& tracks = Array(json, key, where);
        for (std::size_t i = 0; i < tracks.size(); ++i)
            sequence.TracksOf(media).push_back(ReadTrack(tracks[i], Place(Join(where, key), i), sequence.id, media));
    }
    // The host keeps a master clip for every sequence; sequence items refer to it.
    MasterClip master;
    master.id = mModel.NewId();
    master.name = sequence.name;
    master.sequence = sequence.id;
    master.video = VideoFormat {VideoFormat().width, VideoFormat().height, sequence.videoFrameDuration};
    master.audioFrameDuration = kelmediatypes::kFrameRate_Audio48000.GetTicksPerFrame();
    mState.masterClips[master.id] = std::move(master);
    mState.project.sequences.push_back(sequence.id);
    mState.sequences[sequence.id] = std::move(sequence);
}

EntryId ProjectFileReader::ReadTrack(Json const& json, std::string const& where, EntryId sequence, MediaKind media)
{
    Expect(json.is_object(), where, "must be an object");
    Track track;
    track.id = mModel.NewId();
    track.sequence = sequence;
    track.media = media;
    track.name = Text(json, "name", where, u"");
    track.role = static_cast<TrackRole>(Named(json, "role", where, kRoles, int(TrackRole::kNone)));
    track.channelType = Named(json, "channels", where, kChannels, kChannelStereo);
    track.autoDuckCriteria = static_cast<std::int32_t>(Integer(json, "autoDuck", where, 0));
    Json const& components = Array(json, "components", where);
    for (std::size_t i = 0; i < components.size(); ++i)
        track.components.push_back(ReadComponent(components[i], Place(Join(where, "components"), i), track.id));
    Json const& items = Array(json, "items", where);
    for (std::size_t i = 0; i < items.size(); ++i)
        track.items.push_back(ReadItem(items[i], Place(Join(where, "items"), i), track.id, media));
    mState.tracks[track.id] = track;
    SortTrackItems(mState, mState.tracks[track.id]);
    return track.id;
}

EntryId ProjectFileReader::ReadItem(Json const& json, std::string const& where, EntryId trackId, MediaKind media)
{
    Expect(json.is_object(), where, "must be an object");
    TrackItem item;
    item.id = mModel.NewId();
    item.track = trackId;
    if (json.contains("kind") && json.at("kind").is_number_integer())
        item.kind = json.at("kind").get<std::int32_t>();
    else
        item.kind = Named(json, "kind", where, kItemKinds, MK::kTrackItemType_Clip);
    item.start = Integer(json, "start", where, 0);
    item.end = Integer(json, "end", where, item.start);
    Expect(item.start <= item.end, Join(where, "end"), "lies before the start");
    item.mediaType = MediaTypeOf(media);
    if (json.contains("mediaType")) {
        kelcore::UTF16String const text = Text(json, "mediaType", where, u"");
        if (text == u"video") {
            item.mediaType = kVideoMediaType;
        } else if (text == u"audio") {
            item.mediaType = kAudioMediaType;
        } else {
            auto const guid = kelcore::utility::Guid::TryParse(text);
            Expect(guid.has_value(), Join(where, "mediaType"), "must be video, audio or a GUID");
            item.mediaType = *guid;
        }
    }
    if (json.contains("clip")) {
        std::string const key = UTF16toStdString(Text(json, "clip", where, u""));
        auto const master = mClipsByKey.find(key);
        Expect(master != mClipsByKey.end(), Join(where, "clip"), "names no clip of the project");
        item.childClip
            = ChildClip {Text(json, "name", where, mState.masterClips.at(master->second).name), master->second};
    }
    Json const& components = Array(json, "components", where);
    for (std::size_t i = 0; i < components.size(); ++i)
        item.components.push_back(ReadComponent(components[i], Place(Join(where, "components"), i), item.id));
    item.autoEditMovie = Flag(json, "autoEditMovie", where);
    item.smartTrimValid = Flag(json, "smartTrim", where);
    mState.items[item.id] = item;
    return item.id;
}

EntryId ProjectFileReader::ReadComponent(Json const& json, std::string const& where, EntryId owner)
{
    Expect(json.is_object(), where, "must be an object");
    Component component;
    component.id = mModel.NewId();
    component.owner = owner;
    component.displayName = Text(json, "name", where, u"");
    component.componentId = static_cast<std::uint32_t>(Integer(json, "id", where, std::int64_t(component.id)));
    Json const& params = Array(json, "params", where);
    for (std::size_t i = 0; i < params.size(); ++i)
        component.params.push_back(ReadParameter(params[i], Place(Join(where, "params"), i)));
    mState.components[component.id] = component;
    return component.id;
}

EntryId ProjectFileReader::NewBin(kelcore::UTF16String const& name)
{
    ProjectItem bin;
    bin.id = mModel.NewId();
    bin.kind = ProjectItemKind::kBin;
    bin.name = name;
    mState.projectItems[bin.id] = bin;
    return bin.id;
}

// Without a "bins" section the root bin lists every clip, then every sequence.
void ProjectFileReader::ReadBins(Json const& document)
{
    EntryId const root = NewBin(mState.project.name);
    mState.project.rootBin = root;
    if (document.contains("bins")) {
        Json const& items = Array(document, "bins", "");
        for (std::size_t i = 0; i < items.size(); ++i)
            mState.projectItems.at(root).children.push_back(ReadProjectItem(items[i], Place("bins", i)));
        return;
    }
    std::vector<EntryId> children;
    for (EntryId clip : mState.project.masterClips) {
        ProjectItem item {mModel.NewId(), ProjectItemKind::kMedia, mState.masterClips.at(clip).name, clip, {}};
        mState.projectItems[item.id] = item;
        children.push_back(item.id);
    }
    for (auto const& [id, master] : mState.masterClips) {
        if (master.sequence == kNoEntry)
            continue;
        ProjectItem item {mModel.NewId(), ProjectItemKind::kSequence, master.name, id, {}};
        mState.projectItems[item.id] = item;
        children.push_back(item.id);
    }
    mState.projectItems.at(root).children = std::move(children);
}

EntryId ProjectFileReader::ReadProjectItem(Json const& json, std::string const& where)
{
    Expect(json.is_object(), where, "must be an object");
    ProjectItem item;
    item.id = mModel.NewId();
    if (json.contains("clip")) {
        std::string const key = UTF16toStdString(Text(json, "clip", where, u""));
        auto const master = mClipsByKey.find(key);
        Expect(master != mClipsByKey.end(), Join(where, "clip"), "names no clip of the project");
        item.kind = ProjectItemKind::kMedia;
        item.masterClip = master->second;
        item.name = Text(json, "name", where, mState.masterClips.at(master->second).name);
    } else if (json.contains("sequence")) {
        std::size_t const index = static_cast<std::size_t>(Integer(json, "sequence", where, 0));
        Expect(index < mState.project.sequences.size(), Join(where, "sequence"), "names no sequence");
        EntryId const sequence = mState.project.sequences[index];
        for (auto const& [id, master] : mState.masterClips)
            if (master.sequence == sequence)
                item.masterClip = id;
        item.kind = ProjectItemKind::kSequence;
        item.name = Text(json, "name", where, mState.sequences.at(sequence).name);
    } else if (json.contains("bin")) {
        item.kind = ProjectItemKind::kBin;
        item.name = Text(json, "bin", where, u"");
        Json const& children = Array(json, "items", where);
        for (std::size_t i = 0; i < children.size(); ++i)
            item.children.push_back(ReadProjectItem(children[i], Place(Join(where, "items"), i)));
    } else {
        Expect(json.contains("other"), where, "must name a clip, a sequence, a bin or an other item");
        item.kind = ProjectItemKind::kOther;
        item.name = Text(json, "other", where, u"");
    }
    mState.projectItems[item.id] = item;
    return item.id;
}

void ProjectFileReader::ReadCatalogue(Json const& json)
{
    MediaCatalogue catalogue;
    catalogue.available = true;
    if (Json const* tags = Object(json, "tags", "catalogue")) {
        for (auto const& [key, value] : tags->items()) {
            std::string const at = "catalogue.tags." + key;
            Expect(value.is_string(), at, "must be a text");
            catalogue.tagNames[Identifier(key, at)] = UTF8to16(value.get<std::string>());
        }
    }
    if (Json const* media = Object(json, "media", "catalogue")) {
        for (auto const& [key, value] : media->items()) {
            std::string const at = "catalogue.media." + key;
            Expect(value.is_object(), at, "must be an object");
            MediaCatalogue::Media record;
            Json const& tags = Array(value, "tags", at);
            for (std::size_t i = 0; i < tags.size(); ++i) {
                Expect(tags[i].is_number_unsigned(), Place(Join(at, "tags"), i), "must be a tag number");
                record.tags.push_back(tags[i].get<std::uint32_t>());
            }
            record.xmpPath = UTF16toStdString(Text(value, "xmp", at, u""));
            catalogue.media[Identifier(key, at)] = std::move(record);
        }
    }
    mCatalogue = std::move(catalogue);
}

EffectModule ProjectFileReader::ReadModule(Json const& json, std::string const& where)
{
    Expect(json.is_object(), where, "must be an object");
    EffectModule module;
    module.id = mModel.NewId();
    module.kind = static_cast<ModuleKind>(Named(json, "kind", where, kModuleKinds, int(ModuleKind::kVideoFilter)));
    module.name = Text(json, "name", where, u"");
    Json const& channels = Array(json, "channels", where);
    for (std::size_t i = 0; i < channels.size(); ++i)
        module.channelTypes.push_back(NamedValueOf(channels[i], Place(Join(where, "channels"), i), kChannels));
    Json const& params = Array(json, "params", where);
    for (std::size_t i = 0; i < params.size(); ++i)
        module.params.push_back(ReadParameter(params[i], Place(Join(where, "params"), i)));
    return module;
}

}  // namespace host::model
