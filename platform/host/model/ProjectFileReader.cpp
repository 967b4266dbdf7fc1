#include "model/ProjectFileReader.h"

#include <algorithm>
#include <cstdint>
#include <limits>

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
using Place = ProjectFileReader::Place;
using kelcore::utility::UTF8to16;
using namespace file_names;

// A place longer than this many links shows its first and last links only.
constexpr std::size_t kPlaceLinksShown = 16;

[[noreturn]] void Fail(Place const& where, std::string const& what)
{
    std::string const place = where.Text();
    throw ProjectFileError("project file: " + (place.empty() ? std::string() : place + ": ") + what);
}
void Expect(bool ok, Place const& where, char const* what)
{
    if (!ok)
        Fail(where, what);
}

// The ranges whole numbers of the document are checked against.
struct Range {
    std::int64_t low;
    std::int64_t high;
};
constexpr std::int64_t kInt64Max = std::numeric_limits<std::int64_t>::max();
constexpr Range kTimes {0, kInt64Max};    // ticks: never before the start of a sequence or clip
constexpr Range kIndexes {0, kInt64Max};  // of a list; checked against its size afterwards
constexpr Range kCounts {1, kInt64Max};   // frames and seconds of a rate
constexpr Range kPixels {1, std::numeric_limits<std::int32_t>::max()};  // the host hands sizes out as int32
constexpr Range kCodes {std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()};
constexpr Range kCriteria {0, std::numeric_limits<std::int32_t>::max()};
constexpr Range kIdentifiers {0, std::numeric_limits<std::uint32_t>::max()};

std::int64_t WholeNumber(Json const& value, Place const& where, Range range)
{
    if (!value.is_number_integer())
        Fail(where, "must be a whole number");
    bool inRange = false;
    std::int64_t number = 0;
    if (value.is_number_unsigned()) {
        std::uint64_t const unsignedNumber = value.get<std::uint64_t>();
        inRange = range.high >= 0 && unsignedNumber <= static_cast<std::uint64_t>(range.high)
            && (range.low <= 0 || unsignedNumber >= static_cast<std::uint64_t>(range.low));
        number = inRange ? static_cast<std::int64_t>(unsignedNumber) : 0;
    } else {
        number = value.get<std::int64_t>();
        inRange = number >= range.low && number <= range.high;
    }
    if (!inRange)
        Fail(where, "must be a whole number from " + std::to_string(range.low) + " to " + std::to_string(range.high));
    return number;
}

// The member of an object, or null when the object has none.
Json const* Member(Json const& object, char const* key)
{
    auto const found = object.find(key);
    return found == object.end() ? nullptr : &*found;
}

Json const& Array(Json const& object, char const* key, Place const& where)
{
    static Json const kEmpty = Json::array();
    Json const* const value = Member(object, key);
    if (!value)
        return kEmpty;
    Expect(value->is_array(), Place(where, key), "must be a list");
    return *value;
}

Json const* Object(Json const& object, char const* key, Place const& where)
{
    Json const* const value = Member(object, key);
    if (value)
        Expect(value->is_object(), Place(where, key), "must be an object");
    return value;
}

std::string const& TextOf(Json const& value, Place const& where)
{
    Expect(value.is_string(), where, "must be a text");
    return value.get_ref<std::string const&>();
}

std::string Utf8Text(Json const& object, char const* key, Place const& where, std::string const& fallback)
{
    Json const* const value = Member(object, key);
    return value ? TextOf(*value, Place(where, key)) : fallback;
}

kelcore::UTF16String Text(Json const& object, char const* key, Place const& where, kelcore::UTF16String const& fallback)
{
    Json const* const value = Member(object, key);
    return value ? UTF8to16(TextOf(*value, Place(where, key))) : fallback;
}

std::int64_t Integer(Json const& object, char const* key, Place const& where, Range range, std::int64_t fallback)
{
    Json const* const value = Member(object, key);
    return value ? WholeNumber(*value, Place(where, key), range) : fallback;
}

std::optional<std::int64_t> OptionalInteger(Json const& object, char const* key, Place const& where, Range range)
{
    Json const* const value = Member(object, key);
    if (!value)
        return std::nullopt;
    return WholeNumber(*value, Place(where, key), range);
}

bool Flag(Json const& object, char const* key, Place const& where, bool fallback)
{
    Json const* const value = Member(object, key);
    if (!value)
        return fallback;
    Expect(value->is_boolean(), Place(where, key), "must be true or false");
    return value->get<bool>();
}

template <std::size_t N>
int NamedValueOf(Json const& value, Place const& where, NamedValue const (&table)[N])
{
    if (value.is_string())
        for (NamedValue const& entry : table)
            if (value.get_ref<std::string const&>() == entry.text)
                return entry.value;
    std::string names;
    for (NamedValue const& entry : table)
        names += std::string(names.empty() ? "" : ", ") + "\"" + entry.text + "\"";
    Fail(where, "must be one of " + names);
}

template <std::size_t N>
int Named(Json const& object, char const* key, Place const& where, NamedValue const (&table)[N], int fallback)
{
    Json const* const value = Member(object, key);
    return value ? NamedValueOf(*value, Place(where, key), table) : fallback;
}

// A rate written as [frames, seconds], as the duration of one frame.
std::int64_t FrameDuration(Json const& object, char const* key, Place const& where, std::int64_t fallback)
{
    Json const* const value = Member(object, key);
    if (!value)
        return fallback;
    Place const at(where, key);
    Expect(value->is_array() && value->size() == 2, at, "must be [frames, seconds]");
    std::int64_t const frames = WholeNumber((*value)[0], Place(at, "frames"), kCounts);
    std::int64_t const seconds = WholeNumber((*value)[1], Place(at, "seconds"), kCounts);
    kelmediatypes::FrameRate const rate = kelmediatypes::FrameRate::FromFramesPerSecond(frames, seconds);
    Expect(rate != kelmediatypes::kFrameRate_Zero, at, "is too slow: a frame must last at most 2^63-1 ticks");
    return rate.GetTicksPerFrame();
}

ParameterValue ReadValue(Json const& value, Place const& where)
{
    // JSON numbers are finite: the parser refuses those a double cannot hold.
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

Parameter ReadParameter(Json const& json, Place const& where)
{
    Expect(json.is_object(), where, "must be an object");
    Parameter parameter;
    parameter.name = Text(json, "name", where, u"");
    parameter.type = static_cast<std::int32_t>(Integer(json, "type", where, kCodes, kParamNone));
    if (Json const* const value = Member(json, "value"))
        parameter.value = ReadValue(*value, Place(where, "value"));
    Json const& keyframes = Array(json, "keyframes", where);
    for (std::size_t i = 0; i < keyframes.size(); ++i) {
        Place const at(where, "keyframes", i);
        Expect(keyframes[i].is_object(), at, "must be an object");
        Keyframe key;
        key.ticks = Integer(keyframes[i], "time", at, kTimes, 0);
        Expect(parameter.keyframes.empty() || parameter.keyframes.back().ticks < key.ticks, Place(at, "time"),
            "must come after the keyframe before it");
        Json const* const value = Member(keyframes[i], "value");
        Expect(value != nullptr, Place(at, "value"), "is missing");
        key.value = ReadValue(*value, Place(at, "value"));
        key.interpolation = static_cast<Interpolation>(
            Named(keyframes[i], "interpolation", at, kInterpolations, int(Interpolation::kLinear)));
        parameter.keyframes.push_back(std::move(key));
    }
    return parameter;
}

// An in or out point of a clip: within the clip. The in point may lie after the out point, as the
// host's own edits allow.
std::optional<std::int64_t> ReadPoint(Json const& object, char const* key, Place const& where, std::int64_t duration)
{
    return OptionalInteger(object, key, where, Range {0, duration});
}

// A catalogue record's name: the decimal digits of a 32-bit number, without a sign, spaces or
// leading zeros, so that no two names stand for one record.
std::uint32_t Identifier(std::string const& text, Place const& where)
{
    bool ok = !text.empty() && text.size() <= 10 && (text.size() == 1 || text[0] != '0');
    std::uint64_t value = 0;
    for (char c : text) {
        ok = ok && c >= '0' && c <= '9';
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
    }
    Expect(ok && value <= std::numeric_limits<std::uint32_t>::max(), where,
        "must be named by a whole number from 0 to 4294967295, in decimal digits without leading zeros");
    return static_cast<std::uint32_t>(value);
}

}  // namespace

std::string ProjectFileReader::Place::Text() const
{
    std::vector<Place const*> links;  // from this place back to the document
    for (Place const* link = this; link->mParent; link = link->mParent)
        links.push_back(link);
    std::size_t const count = links.size();
    std::size_t const half = kPlaceLinksShown / 2;
    std::string text;
    for (std::size_t k = 0; k < count; ++k) {
        if (count > kPlaceLinksShown && k >= half && k < count - half) {
            if (k == half)
                text += " ... " + std::to_string(count - kPlaceLinksShown) + " more ... ";
            continue;
        }
        if (!text.empty() && text.back() != ' ')
            text += '.';
        links[count - 1 - k]->Render(text);
    }
    return text;
}

void ProjectFileReader::Place::Render(std::string& text) const
{
    text += mName ? *mName : std::string(mKey ? mKey : "");
    if (mIndexed)
        text += "[" + std::to_string(mIndex) + "]";
}

ProjectFileReader::ProjectFileReader(HostModel& model, std::string path) : mModel(model)
{
    mState.project.path = std::move(path);
}

ProjectState ProjectFileReader::Read(Json const& document)
{
    Place const top;
    Expect(document.is_object(), top, "the document must be an object");
    Json const* const format = Member(document, "format");
    Expect(format && format->is_string() && format->get_ref<std::string const&>() == kFormatName, Place(top, "format"),
        "must be \"vn-project\"");
    Json const* const version = Member(document, "version");
    Expect(!version || (version->is_number_integer() && version->get<std::int64_t>() == kFormatVersion),
        Place(top, "version"), "must be 1");
    mState.project.id = mModel.NewId();
    mState.project.name = Text(document, "name", top, u"Untitled");
    mState.project.settings = Text(document, "settings", top, u"");
    Json const& clips = Array(document, "clips", top);
    for (std::size_t i = 0; i < clips.size(); ++i)
        ReadClip(clips[i], Place(top, "clips", i));
    Json const& sequences = Array(document, "sequences", top);
    for (std::size_t i = 0; i < sequences.size(); ++i)
        ReadSequence(sequences[i], Place(top, "sequences", i));
    // Without the member the first sequence is the active one; null says none is.
    Json const* const active = Member(document, "activeSequence");
    if (active && !active->is_null()) {
        Place const at(top, "activeSequence");
        std::int64_t const index = WholeNumber(*active, at, kIndexes);
        Expect(static_cast<std::uint64_t>(index) < mState.project.sequences.size(), at, "names no sequence");
        mState.project.activeSequence = mState.project.sequences[static_cast<std::size_t>(index)];
    } else if (!active && !mState.project.sequences.empty()) {
        mState.project.activeSequence = mState.project.sequences.front();
    }
    ReadBins(document);
    if (Member(document, "modules")) {
        InstalledModules modules;
        Json const& list = Array(document, "modules", top);
        for (std::size_t i = 0; i < list.size(); ++i)
            modules.modules.push_back(ReadModule(list[i], Place(top, "modules", i)));
        mModules = std::move(modules);
    }
    if (Json const* catalogue = Object(document, "catalogue", top))
        ReadCatalogue(*catalogue, Place(top, "catalogue"));
    if (Member(document, "analysisFilters")) {
        AnalysisPlugins analysis;
        Json const& filters = Array(document, "analysisFilters", top);
        for (std::size_t i = 0; i < filters.size(); ++i)
            analysis.filters.push_back(UTF8to16(TextOf(filters[i], Place(top, "analysisFilters", i))));
        mAnalysis = std::move(analysis);
    }
    return std::move(mState);
}

void ProjectFileReader::ReadClip(Json const& clip, Place const& where)
{
    Expect(clip.is_object(), where, "must be an object");
    MasterClip master;
    master.id = mModel.NewId();
    master.key = Utf8Text(clip, "key", where, "");
    Expect(!master.key.empty(), Place(where, "key"), "is missing");
    Expect(mClipsByKey.count(master.key) == 0, Place(where, "key"), "is used twice");
    master.name = Text(clip, "name", where, UTF8to16(master.key));
    Json const& media = Array(clip, "media", where);
    for (std::size_t i = 0; i < media.size(); ++i) {
        Place const at(where, "media", i);
        Expect(media[i].is_object(), at, "must be an object");
        Media entry;
        entry.path = Utf8Text(media[i], "path", at, "");
        entry.titler = Member(media[i], "title") != nullptr;
        entry.titleText = Text(media[i], "title", at, u"");
        master.media.push_back(std::move(entry));
    }
    ApplyMediaDefaults(master);
    if (Json const* const video = Member(clip, "video")) {
        if (video->is_null()) {
            master.video.reset();
        } else {
            Place const at(where, "video");
            Expect(video->is_object(), at, "must be an object or null");
            VideoFormat format;
            format.width = static_cast<std::uint32_t>(Integer(*video, "width", at, kPixels, format.width));
            format.height = static_cast<std::uint32_t>(Integer(*video, "height", at, kPixels, format.height));
            format.frameDuration = FrameDuration(*video, "frameRate", at, format.frameDuration);
            master.video = format;
        }
    }
    if (Json const* const audio = Member(clip, "audio")) {
        if (audio->is_null()) {
            master.audioFrameDuration.reset();
        } else {
            Place const at(where, "audio");
            Expect(audio->is_object(), at, "must be an object or null");
            master.audioFrameDuration
                = FrameDuration(*audio, "sampleRate", at, kelmediatypes::kFrameRate_Audio48000.GetTicksPerFrame());
        }
    }
    master.still = Flag(clip, "still", where, master.still);
    master.duration = Integer(clip, "duration", where, kTimes, master.duration);
    master.videoPoints
        = {ReadPoint(clip, "videoIn", where, master.duration), ReadPoint(clip, "videoOut", where, master.duration)};
    master.audioPoints
        = {ReadPoint(clip, "audioIn", where, master.duration), ReadPoint(clip, "audioOut", where, master.duration)};
    master.mediaId = static_cast<std::uint32_t>(Integer(clip, "mediaId", where, kIdentifiers, 0));
    Json const& analyzed = Array(clip, "analyzed", where);
    for (std::size_t i = 0; i < analyzed.size(); ++i)
        master.analyzed.push_back(UTF8to16(TextOf(analyzed[i], Place(where, "analyzed", i))));
    mClipsByKey[master.key] = master.id;
    mState.project.masterClips.push_back(master.id);
    mState.masterClips[master.id] = std::move(master);
}

void ProjectFileReader::ReadSequence(Json const& json, Place const& where)
{
    Expect(json.is_object(), where, "must be an object");
    Sequence sequence;
    sequence.id = mModel.NewId();
    sequence.name = Text(json, "name", where, u"Sequence");
    if (Json const* const text = Member(json, "guid")) {
        Place const at(where, "guid");
        auto const guid = kelcore::utility::Guid::TryParse(UTF8to16(TextOf(*text, at)));
        Expect(guid.has_value(), at, "is no GUID");
        sequence.guid = *guid;
    } else {
        sequence.guid = kelcore::utility::Guid::Create();
    }
    sequence.videoFrameDuration = FrameDuration(json, "videoFrameRate", where, sequence.videoFrameDuration);
    sequence.playerPosition = Integer(json, "playerPosition", where, kTimes, 0);
    for (MediaKind media : {MediaKind::kVideo, MediaKind::kAudio}) {
        char const* const key = media == MediaKind::kVideo ? "videoTracks" : "audioTracks";
        Json const& tracks = Array(json, key, where);
        for (std::size_t i = 0; i < tracks.size(); ++i)
            sequence.TracksOf(media).push_back(ReadTrack(tracks[i], Place(where, key, i), sequence.id, media));
    }
    // The host keeps a master clip for every sequence; sequence items refer to it.
    MasterClip master;
    master.id = mModel.NewId();
    master.name = sequence.name;
    master.sequence = sequence.id;
    master.video = VideoFormat {VideoFormat().width, VideoFormat().height, sequence.videoFrameDuration};
    master.audioFrameDuration = kelmediatypes::kFrameRate_Audio48000.GetTicksPerFrame();
    mSequenceClips.push_back(master.id);
    mState.masterClips[master.id] = std::move(master);
    mState.project.sequences.push_back(sequence.id);
    mState.sequences[sequence.id] = std::move(sequence);
}

EntryId ProjectFileReader::ReadTrack(Json const& json, Place const& where, EntryId sequence, MediaKind media)
{
    Expect(json.is_object(), where, "must be an object");
    Track track;
    track.id = mModel.NewId();
    track.sequence = sequence;
    track.media = media;
    track.name = Text(json, "name", where, u"");
    track.role = static_cast<TrackRole>(Named(json, "role", where, kRoles, int(TrackRole::kNone)));
    track.channelType = Named(json, "channels", where, kChannels, kChannelStereo);
    track.autoDuckCriteria = static_cast<std::int32_t>(Integer(json, "autoDuck", where, kCriteria, 0));
    Json const& components = Array(json, "components", where);
    for (std::size_t i = 0; i < components.size(); ++i)
        track.components.push_back(ReadComponent(components[i], Place(where, "components", i), track.id));
    Json const& items = Array(json, "items", where);
    std::map<EntryId, std::size_t> indexOf;  // where each item stands in the file
    for (std::size_t i = 0; i < items.size(); ++i) {
        EntryId const item = ReadItem(items[i], Place(where, "items", i), track.id, media);
        track.items.push_back(item);
        indexOf[item] = i;
    }
    EntryId const id = track.id;
    Track& stored = mState.tracks[id];
    stored = std::move(track);
    // In the host's order (by start; SortTrackItems keeps it), items of one start by their end, so
    // that an item of no length at a cut comes before the item that starts there.
    ProjectState const& state = mState;
    std::stable_sort(stored.items.begin(), stored.items.end(), [&state](EntryId a, EntryId b) {
        TrackItem const& first = state.items.at(a);
        TrackItem const& second = state.items.at(b);
        return first.start != second.start ? first.start < second.start : first.end < second.end;
    });
    // In that order, each item starts at the end of the one before it or later. Transitions lie
    // over the cuts between items, so they are checked among themselves only.
    std::optional<EntryId> before[2];
    for (EntryId entry : stored.items) {
        TrackItem const& item = state.items.at(entry);
        std::optional<EntryId>& previous = before[item.kind == MK::kTrackItemType_Transition ? 1 : 0];
        if (previous) {
            TrackItem const& other = state.items.at(*previous);
            if (item.start < other.end)
                Fail(Place(Place(where, "items", indexOf.at(entry)), "start"),
                    "must not lie before the end of the "
                        + std::string(other.kind == MK::kTrackItemType_Transition ? "transition" : "item")
                        + " before it (items[" + std::to_string(indexOf.at(*previous)) + "] ends at "
                        + std::to_string(other.end) + "): the items of a track must not overlap");
        }
        previous = entry;
    }
    return id;
}

EntryId ProjectFileReader::ReadItem(Json const& json, Place const& where, EntryId trackId, MediaKind media)
{
    Expect(json.is_object(), where, "must be an object");
    TrackItem item;
    item.id = mModel.NewId();
    item.track = trackId;
    Json const* const kind = Member(json, "kind");
    if (kind && kind->is_number())
        item.kind = static_cast<std::int32_t>(WholeNumber(*kind, Place(where, "kind"), kCodes));
    else
        item.kind = Named(json, "kind", where, kItemKinds, MK::kTrackItemType_Clip);
    item.start = Integer(json, "start", where, kTimes, 0);
    item.end = Integer(json, "end", where, kTimes, item.start);
    Expect(item.start <= item.end, Place(where, "end"), "lies before the start");
    item.mediaType = MediaTypeOf(media);
    if (Json const* const type = Member(json, "mediaType")) {
        Place const at(where, "mediaType");
        std::string const& text = TextOf(*type, at);
        if (text == "video") {
            item.mediaType = kVideoMediaType;
        } else if (text == "audio") {
            item.mediaType = kAudioMediaType;
        } else {
            auto const guid = kelcore::utility::Guid::TryParse(UTF8to16(text));
            Expect(guid.has_value(), at, "must be video, audio or a GUID");
            item.mediaType = *guid;
        }
    }
    if (Json const* const clip = Member(json, "clip")) {
        Place const at(where, "clip");
        auto const master = mClipsByKey.find(TextOf(*clip, at));
        Expect(master != mClipsByKey.end(), at, "names no clip of the project");
        item.childClip
            = ChildClip {Text(json, "name", where, mState.masterClips.at(master->second).name), master->second};
    }
    Json const& components = Array(json, "components", where);
    for (std::size_t i = 0; i < components.size(); ++i)
        item.components.push_back(ReadComponent(components[i], Place(where, "components", i), item.id));
    item.autoEditMovie = Flag(json, "autoEditMovie", where, false);
    item.smartTrimValid = Flag(json, "smartTrim", where, false);
    // The kind is "clip" unless the file says otherwise, and the host reads the clip of every one.
    Expect(item.kind != MK::kTrackItemType_Clip || item.childClip, Place(where, "clip"),
        "is missing: a clip item names the clip it shows");
    mState.items[item.id] = item;
    return item.id;
}

EntryId ProjectFileReader::ReadComponent(Json const& json, Place const& where, EntryId owner)
{
    Expect(json.is_object(), where, "must be an object");
    Component component;
    component.id = mModel.NewId();
    component.owner = owner;
    component.displayName = Text(json, "name", where, u"");
    component.componentId = static_cast<std::uint32_t>(
        Integer(json, "id", where, kIdentifiers, static_cast<std::uint32_t>(component.id)));
    Json const& params = Array(json, "params", where);
    for (std::size_t i = 0; i < params.size(); ++i)
        component.params.push_back(ReadParameter(params[i], Place(where, "params", i)));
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
    if (Member(document, "bins")) {
        Place const top;
        Json const& items = Array(document, "bins", top);
        for (std::size_t i = 0; i < items.size(); ++i)
            mState.projectItems.at(root).children.push_back(ReadProjectItem(items[i], Place(top, "bins", i), 1));
        return;
    }
    std::vector<EntryId> children;
    for (EntryId clip : mState.project.masterClips) {
        ProjectItem item {mModel.NewId(), ProjectItemKind::kMedia, mState.masterClips.at(clip).name, clip, {}};
        mState.projectItems[item.id] = item;
        children.push_back(item.id);
    }
    for (EntryId clip : mSequenceClips) {
        ProjectItem item {mModel.NewId(), ProjectItemKind::kSequence, mState.masterClips.at(clip).name, clip, {}};
        mState.projectItems[item.id] = item;
        children.push_back(item.id);
    }
    mState.projectItems.at(root).children = std::move(children);
}

// depth: 1 for the entries of "bins", one more for each bin around the entry.
EntryId ProjectFileReader::ReadProjectItem(Json const& json, Place const& where, std::size_t depth)
{
    if (depth > ProjectFile::kMaxBinDepth)
        Fail(where, "lies in bins nested deeper than " + std::to_string(ProjectFile::kMaxBinDepth) + " levels");
    Expect(json.is_object(), where, "must be an object");
    ProjectItem item;
    item.id = mModel.NewId();
    if (Json const* const clip = Member(json, "clip")) {
        Place const at(where, "clip");
        auto const master = mClipsByKey.find(TextOf(*clip, at));
        Expect(master != mClipsByKey.end(), at, "names no clip of the project");
        item.kind = ProjectItemKind::kMedia;
        item.masterClip = master->second;
        item.name = Text(json, "name", where, mState.masterClips.at(master->second).name);
    } else if (Json const* const sequence = Member(json, "sequence")) {
        Place const at(where, "sequence");
        std::int64_t const index = WholeNumber(*sequence, at, kIndexes);
        Expect(static_cast<std::uint64_t>(index) < mSequenceClips.size(), at, "names no sequence");
        item.kind = ProjectItemKind::kSequence;
        item.masterClip = mSequenceClips[static_cast<std::size_t>(index)];
        item.name = Text(json, "name", where, mState.masterClips.at(item.masterClip).name);
    } else if (Member(json, "bin")) {
        item.kind = ProjectItemKind::kBin;
        item.name = Text(json, "bin", where, u"");
        Json const& children = Array(json, "items", where);
        for (std::size_t i = 0; i < children.size(); ++i)
            item.children.push_back(ReadProjectItem(children[i], Place(where, "items", i), depth + 1));
    } else {
        Expect(Member(json, "other") != nullptr, where, "must name a clip, a sequence, a bin or an other item");
        item.kind = ProjectItemKind::kOther;
        item.name = Text(json, "other", where, u"");
    }
    mState.projectItems[item.id] = item;
    return item.id;
}

void ProjectFileReader::ReadCatalogue(Json const& json, Place const& where)
{
    MediaCatalogue catalogue;
    catalogue.available = true;
    if (Json const* tags = Object(json, "tags", where)) {
        Place const list(where, "tags");
        for (auto const& [key, value] : tags->items()) {
            Place const at(list, key);
            catalogue.tagNames[Identifier(key, at)] = UTF8to16(TextOf(value, at));
        }
    }
    if (Json const* media = Object(json, "media", where)) {
        Place const list(where, "media");
        for (auto const& [key, value] : media->items()) {
            Place const at(list, key);
            std::uint32_t const id = Identifier(key, at);
            Expect(value.is_object(), at, "must be an object");
            MediaCatalogue::Media record;
            Json const& tags = Array(value, "tags", at);
            for (std::size_t i = 0; i < tags.size(); ++i)
                record.tags.push_back(
                    static_cast<std::uint32_t>(WholeNumber(tags[i], Place(at, "tags", i), kIdentifiers)));
            record.xmpPath = Utf8Text(value, "xmp", at, "");
            catalogue.media[id] = std::move(record);
        }
    }
    mCatalogue = std::move(catalogue);
}

EffectModule ProjectFileReader::ReadModule(Json const& json, Place const& where)
{
    Expect(json.is_object(), where, "must be an object");
    EffectModule module;
    module.id = mModel.NewId();
    module.kind = static_cast<ModuleKind>(Named(json, "kind", where, kModuleKinds, int(ModuleKind::kVideoFilter)));
    module.name = Text(json, "name", where, u"");
    Json const& channels = Array(json, "channels", where);
    for (std::size_t i = 0; i < channels.size(); ++i)
        module.channelTypes.push_back(NamedValueOf(channels[i], Place(where, "channels", i), kChannels));
    Json const& params = Array(json, "params", where);
    for (std::size_t i = 0; i < params.size(); ++i)
        module.params.push_back(ReadParameter(params[i], Place(where, "params", i)));
    return module;
}

}  // namespace host::model
