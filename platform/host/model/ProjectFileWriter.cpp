// The writing half of ProjectFile: the project and the host-wide sections as one JSON text, written
// as the model is walked, that the reader takes back to the same model.
#include <algorithm>
#include <numeric>
#include <unordered_map>
#include <unordered_set>

#include "kelcore/utility/StringConversion.h"
#include "kelmediatypes/FrameRate.h"
#include "model/HostModel.h"
#include "model/JsonTextWriter.h"
#include "model/MediaTypes.h"
#include "model/ProjectFile.h"
#include "model/ProjectFileNames.h"

namespace host::model {
namespace {

using kelcore::utility::UTF16toStdString;
using namespace file_names;

// Names, titles and other UTF-16 texts of the model pass through here on their way out. Fields
// that are already std::string, such as a clip's key or a media path, are handed to the writer as
// they are.
std::string Utf8(kelcore::UTF16String const& text)
{
    return UTF16toStdString(text);
}

// The duration of one frame as [frames, seconds], the smallest such pair.
void WriteRate(JsonTextWriter& out, std::int64_t frameDuration)
{
    // Zero would come out as a pair lasting no seconds and a negative duration as a negative pair,
    // so both end the whole save with an error. The exception leaves Format before it can return
    // any text.
    if (frameDuration <= 0)
        throw ProjectFileError(
            "project file: cannot write a rate whose frame lasts " + std::to_string(frameDuration) + " ticks");
    // Dividing both numbers by their greatest common divisor keeps the ratio exact, with no
    // rounding. For a frame lasting a twenty-fifth of kTicksPerSecond the divisor is the frame
    // duration itself, and the pair is [25, 1].
    std::int64_t const divisor = std::gcd(kelmediatypes::kTicksPerSecond, frameDuration);
    out.BeginArray();
    out.Number(kelmediatypes::kTicksPerSecond / divisor);
    out.Number(frameDuration / divisor);
    out.EndArray();
}

// A name from a table, or null when the table has none.
void WriteName(JsonTextWriter& out, char const* name)
{
    if (name)
        out.Text(name);
    else
        out.Null();
}

// A list of one number is written bare and any other length as an array, so a checkbox that is on
// becomes 1 and an opaque red becomes [1, 0, 0, 1]. An empty list becomes [].
void WriteValue(JsonTextWriter& out, ParameterValue const& value)
{
    if (value.size() == 1) {
        out.Number(value.front());
        return;
    }
    out.BeginArray();
    for (double number : value)
        out.Number(number);
    out.EndArray();
}

void WriteParameters(JsonTextWriter& out, std::vector<Parameter> const& params)
{
    out.BeginArray();
    for (Parameter const& parameter : params) {
        out.BeginObject();
        out.Member("name", Utf8(parameter.name));
        out.Member("type", parameter.type);
        // A parameter without a value of its own gets no member at all, so the empty array
        // WriteValue would produce does not appear here. Value and keyframes are tested
        // separately, and a parameter holding both has both written.
        if (!parameter.value.empty())
            WriteValue(out.Key("value"), parameter.value);
        if (!parameter.keyframes.empty()) {
            out.Key("keyframes").BeginArray();
            for (Keyframe const& key : parameter.keyframes) {
                out.BeginObject();
                out.Member("time", key.ticks);
                WriteValue(out.Key("value"), key.value);
                // An interpolation the table does not name becomes null, so the member is present
                // in each keyframe.
                WriteName(out.Key("interpolation"), NameOf(kInterpolations, int(key.interpolation)));
                out.EndObject();
            }
            out.EndArray();
        }
        out.EndObject();
    }
    out.EndArray();
}

// The chain's order is the array's order, and each id in it must have its entry in
// state.components. The component's own id and its owner are not written: the place of the array
// inside an item or a track already tells whose chain it is.
void WriteComponents(JsonTextWriter& out, ProjectState const& state, std::vector<EntryId> const& chain)
{
    out.BeginArray();
    for (EntryId id : chain) {
        Component const& component = state.components.at(id);
        out.BeginObject();
        out.Member("name", Utf8(component.displayName));
        out.Member("id", component.componentId);
        WriteParameters(out.Key("params"), component.params);
        out.EndObject();
    }
    out.EndArray();
}

// Items name their clips by key, so a file whose keys are missing or used twice would not open
// again: such a project is not written at all.
void ExpectReadableKey(MasterClip const& clip, std::unordered_set<std::string>& keys)
{
    if (clip.key.empty())
        throw ProjectFileError("project file: cannot write clip " + Utf8(clip.name) + ": it has no key");
    // The insert both tests and records the key: its second result is false when an earlier clip
    // has put the same key in. The caller must therefore pass one set through all clips of the
    // project.
    if (!keys.insert(clip.key).second)
        throw ProjectFileError("project file: cannot write clip " + Utf8(clip.name) + ": its key \"" + clip.key
            + "\" is used by another clip too");
}

void WriteTitleProperties(JsonTextWriter& out, TitleProperties const& properties)
{
    out.BeginObject();
    out.Member("font", Utf8(properties.fontFamily));
    out.Member("fontStyle", Utf8(properties.fontStyle));
    out.Member("bold", properties.bold);
    out.Member("italic", properties.italic);
    out.Member("size", properties.size);
    out.Member("leading", properties.leading);
    out.Member("kerning", properties.kerning);
    out.Member("underline", properties.underline);
    // An alignment without a name in the table is written as the alignment of a default
    // TitleProperties, so an unknown code does not survive a save.
    char const* const alignment = NameOf(kAlignments, properties.alignment);
    out.Member("alignment", alignment ? alignment : NameOf(kAlignments, TitleProperties().alignment));
    out.Member("animation", Utf8(properties.animation));
    out.Member("motion", NameOf(kTitleMotions, int(properties.motion)));
    out.EndObject();
}

void WriteClip(JsonTextWriter& out, MasterClip const& master)
{
    out.BeginObject();
    out.Member("key", master.key);
    out.Member("name", Utf8(master.name));
    out.Key("media").BeginArray();
    for (Media const& entry : master.media) {
        out.BeginObject();
        // Generated media have an empty path and get no path member.
        if (!entry.path.empty())
            out.Member("path", entry.path);
        // The flag decides, not the text: a title whose text is empty still gets its title member,
        // which sets it apart from media that are no title.
        if (entry.titler)
            out.Member("title", Utf8(entry.titleText));
        // A style equal to the default is left out. As soon as one property differs, all of them
        // are written, not just the one that differs.
        if (entry.titler && entry.titleProperties != TitleProperties())
            WriteTitleProperties(out.Key("titleStyle"), entry.titleProperties);
        out.EndObject();
    }
    out.EndArray();
    // A clip without video says so with an explicit null, unlike the optional members further
    // down, which are simply left out. Audio is handled the same way.
    if (master.video) {
        out.Key("video").BeginObject();
        out.Member("width", master.video->width);
        out.Member("height", master.video->height);
        WriteRate(out.Key("frameRate"), master.video->frameDuration);
        out.EndObject();
    } else {
        out.Key("video").Null();
    }
    if (master.audioFrameDuration) {
        out.Key("audio").BeginObject();
        // The stored value is the length of one sample in ticks, so the same reduction as for
        // video frames gives [samples, seconds].
        WriteRate(out.Key("sampleRate"), *master.audioFrameDuration);
        out.EndObject();
    } else {
        out.Key("audio").Null();
    }
    out.Member("still", master.still);
    out.Member("duration", master.duration);
    // The value is a reference into the master clip, which outlives the loop, so the optionals are
    // not copied.
    struct Point {
        char const* key;
        std::optional<std::int64_t> const& value;
    };
    // A point that is not set is left out rather than written as 0, because 0 is also a position a
    // point can be set to. With only a video in point at 0, the one member written is videoIn with
    // 0.
    for (Point const& point : {Point {"videoIn", master.videoPoints.in}, Point {"videoOut", master.videoPoints.out},
             Point {"audioIn", master.audioPoints.in}, Point {"audioOut", master.audioPoints.out}})
        if (point.value)
            out.Member(point.key, *point.value);
    // The test is against the sentinel and not against 0, since 0 is a valid catalogue id and has
    // to be written.
    if (master.mediaId != kUncataloguedMedia)
        out.Member("mediaId", master.mediaId);
    if (!master.analyzed.empty()) {
        out.Key("analyzed").BeginArray();
        for (kelcore::UTF16String const& filter : master.analyzed)
            out.Text(Utf8(filter));
        out.EndArray();
    }
    out.EndObject();
}

// A section's id is left out: it identifies the section while it lives in memory, and the file
// tells sections apart by their place in the array.
void WriteSmartTrimSections(JsonTextWriter& out, std::vector<SmartTrimSection> const& sections)
{
    out.BeginArray();
    for (SmartTrimSection const& section : sections) {
        out.BeginObject();
        out.Member("start", section.start);
        out.Member("end", section.end);
        out.Member("reasonCode", Utf8(section.reasonCode));
        out.Member("reason", Utf8(section.reason));
        out.Member("selected", section.selected);
        out.Member("kept", section.kept);
        out.EndObject();
    }
    out.EndArray();
}

void WriteTrackedObjects(JsonTextWriter& out, ProjectState const& state, std::vector<TrackedObject> const& objects)
{
    out.BeginArray();
    for (TrackedObject const& object : objects) {
        out.BeginObject();
        out.Key("frames").BeginArray();
        // The frames are a std::map, so they come out in ascending frame order whatever order they
        // were added in.
        for (auto const& [frame, rect] : object.frames) {
            out.BeginObject();
            out.Member("frame", frame);
            out.Key("rect").BeginArray();
            // The order of this list is the meaning of the array: x, y, width, height. The braces
            // around the value allow only a widening conversion, and a float becomes a double
            // without loss.
            for (float value : {rect.x, rect.y, rect.width, rect.height})
                out.Number(double {value});
            out.EndArray();
            out.EndObject();
        }
        out.EndArray();
        out.Key("attachments").BeginArray();
        for (TrackedAttachment const& attachment : object.attachments) {
            // The clip is looked up with find so that a dangling attachment, or one whose clip has
            // no key, ends in a ProjectFileError that says what is wrong. The file has only the
            // key to name the clip by.
            auto const clip = state.masterClips.find(attachment.masterClip);
            if (clip == state.masterClips.end() || clip->second.key.empty())
                throw ProjectFileError("project file: cannot write a tracked object: it has a clip attached that the "
                                       "project does not name");
            out.BeginObject();
            out.Member("clip", clip->second.key);
            out.Member("frame", attachment.frame);
            out.Member("x", attachment.x);
            out.Member("y", attachment.y);
            out.EndObject();
        }
        out.EndArray();
        out.EndObject();
    }
    out.EndArray();
}

// Members that hold their default are mostly left out, so a plain clip at normal speed stays
// short. The item's link is not written here: WriteLinks adds it at sequence level, where both
// ends can be named by track and item index.
void WriteItem(JsonTextWriter& out, ProjectState const& state, TrackItem const& item, MediaKind media)
{
    out.BeginObject();
    // A kind the table knows is written as its name, any other as its bare number, so that an
    // unusual kind keeps its value in the file.
    if (char const* const kind = NameOf(kItemKinds, item.kind))
        out.Member("kind", kind);
    else
        out.Member("kind", item.kind);
    out.Member("start", item.start);
    out.Member("end", item.end);
    // The track's media kind already implies the usual media type, so only an item that departs
    // from it carries the member. The two well-known types get short names and any other its GUID
    // text.
    if (item.mediaType != MediaTypeOf(media)) {
        if (item.mediaType == kVideoMediaType)
            out.Member("mediaType", "video");
        else if (item.mediaType == kAudioMediaType)
            out.Member("mediaType", "audio");
        else
            out.Member("mediaType", item.mediaType.AsStdString());
    }
    // An item without a child clip, a gap for instance, has neither clip nor name. The name is
    // written only when the item has been named differently from its master clip, so a missing
    // name stands for the clip's own.
    if (item.childClip) {
        MasterClip const& master = state.masterClips.at(item.childClip->masterClip);
        out.Member("clip", master.key);
        if (item.childClip->name != master.name)
            out.Member("name", Utf8(item.childClip->name));
    }
    if (!item.components.empty())
        WriteComponents(out.Key("components"), state, item.components);
    if (item.autoEditMovie)
        out.Member("autoEditMovie", true);
    if (item.smartTrimValid)
        out.Member("smartTrim", true);
    if (item.mediaIn != 0)
        out.Member("mediaIn", item.mediaIn);
    // The exact comparison is intended: 1.0 has an exact floating-point form, and any other speed,
    // however close to it, is written.
    if (item.speed != 1.0)
        out.Member("speed", item.speed);
    if (item.reversed)
        out.Member("reversed", true);
    if (item.keepsPitch)
        out.Member("keepsPitch", true);
    if (!item.smartTrimSections.empty())
        WriteSmartTrimSections(out.Key("smartTrimSections"), item.smartTrimSections);
    if (!item.trackedObjects.empty())
        WriteTrackedObjects(out.Key("trackedObjects"), state, item.trackedObjects);
    out.EndObject();
}

void WriteTrack(JsonTextWriter& out, ProjectState const& state, Track const& track)
{
    out.BeginObject();
    out.Member("name", Utf8(track.name));
    if (track.role != TrackRole::kNone)
        WriteName(out.Key("role"), NameOf(kRoles, int(track.role)));
    // These members belong to audio tracks alone. The mixer chain is written even when it is
    // empty, as [], whereas an item's empty chain is left out.
    if (track.media == MediaKind::kAudio) {
        // A channel type the table does not name is written as stereo, which is also the default
        // of a track.
        char const* const channels = NameOf(kChannels, track.channelType);
        out.Member("channels", channels ? channels : NameOf(kChannels, kChannelStereo));
        if (track.submix)
            out.Member("submix", true);
        out.Member("autoDuck", track.autoDuckCriteria);
        WriteComponents(out.Key("components"), state, track.components);
    }
    // Each item of the track is written, gaps included, in the order of track.items. WriteLinks
    // and WriteSelection name items by their position in that list, so skipping or reordering
    // entries here would make those indexes point at the wrong items.
    out.Key("items").BeginArray();
    for (EntryId id : track.items)
        WriteItem(out, state, state.items.at(id), track.media);
    out.EndArray();
    out.EndObject();
}

// Widening to a signed 64-bit number keeps each unsigned 32-bit value intact, even above the
// signed 32-bit range.
void WritePair(JsonTextWriter& out, std::uint32_t first, std::uint32_t second)
{
    out.BeginArray();
    out.Number(std::int64_t {first});
    out.Number(std::int64_t {second});
    out.EndArray();
}

// This adds its members to the object the caller has open instead of opening one of its own, as
// WriteDVD, WriteSettings and WriteLinks do. It has to be called between BeginObject and EndObject
// of the sequence.
void WriteTimeline(JsonTextWriter& out, Sequence const& sequence)
{
    out.Key("workArea").BeginObject();
    out.Member("in", sequence.workArea.in);
    out.Member("out", sequence.workArea.out);
    out.EndObject();
    out.Key("renderSegments").BeginArray();
    for (RenderSegment const& segment : sequence.renderSegments) {
        out.BeginObject();
        out.Member("start", segment.start);
        out.Member("end", segment.end);
        WriteName(out.Key("kind"), NameOf(kRenderSegmentKinds, segment.kind));
        out.Member("rendered", segment.rendered);
        out.EndObject();
    }
    out.EndArray();
}

// Only a sequence the disc authoring has worked on has the member.
void WriteDVD(JsonTextWriter& out, SequenceDVD const& dvd)
{
    // The return comes before the key is written, because a key once written needs a value after
    // it.
    if (dvd.IsEmpty())
        return;
    out.Key("dvd").BeginObject();
    out.Member("layout", dvd.hasLayout);
    out.Member("template", Utf8(dvd.templateName));
    out.Member("templateCategory", Utf8(dvd.templateCategory));
    out.Member("creationMode", dvd.creationMode);
    out.Key("markers").BeginArray();
    for (DVDMarker const& marker : dvd.markers) {
        out.BeginObject();
        out.Member("time", marker.time);
        out.Member("kind", marker.kind);
        out.Member("flag", marker.flag);
        out.Member("name", Utf8(marker.name));
        out.Member("value", marker.value);
        out.EndObject();
    }
    out.EndArray();
    out.EndObject();
}

void WriteSettings(JsonTextWriter& out, SequenceSettings const& settings)
{
    WritePair(out.Key("frameSize"), settings.frameWidth, settings.frameHeight);
    WritePair(out.Key("pixelAspectRatio"), settings.pixelAspectNumerator, settings.pixelAspectDenominator);
    out.Member("fieldType", settings.fieldType);
    // The audio frame duration must be positive like a video one, otherwise WriteRate throws and
    // the project is not saved.
    WriteRate(out.Key("audioFrameRate"), settings.audioFrameDuration);
    out.Member("videoDisplayFormat", settings.videoDisplayFormat);
    out.Member("audioDisplayFormat", settings.audioDisplayFormat);
    out.Key("previewPreset").BeginObject();
    out.Member("path", Utf8(settings.previewPresetPath));
    out.Member("codec", settings.previewPresetCodec);
    out.EndObject();
    // The editing mode is optional, and a sequence without one has null here rather than no
    // member.
    if (settings.editingMode)
        out.Member("editingMode", settings.editingMode->AsStdString());
    else
        out.Key("editingMode").Null();
}

void WriteMovieTheme(JsonTextWriter& out, MovieTheme const& theme)
{
    out.BeginObject();
    out.Member("name", Utf8(theme.name));
    out.Member("openingTitle", Utf8(theme.openingTitle));
    out.Member("closingTitle", Utf8(theme.closingTitle));
    out.Member("speed", theme.speed);
    out.Member("intensity", theme.intensity);
    out.Member("musicLevel", theme.musicLevel);
    out.Key("music").BeginArray();
    for (kelcore::UTF16String const& file : theme.music)
        out.Text(Utf8(file));
    out.EndArray();
    out.Member("themeOrder", theme.themeOrder);
    out.Member("renderPreview", theme.renderPreview);
    out.EndObject();
}

// An id that is not in the list gives the list's size, one past the last valid index. In the list
// 7, 9, 12 the id 9 gives 1 and the id 40 gives 3. The search is linear.
std::size_t IndexIn(std::vector<EntryId> const& list, EntryId id)
{
    return static_cast<std::size_t>(std::find(list.begin(), list.end(), id) - list.begin());
}

// Items are written in their track's order, so that order's index names each one. The indexes
// of the sequence's items are taken once: a search of the track for each selected item would
// make saving a large selection quadratic.
void WriteSelection(JsonTextWriter& out, ProjectState const& state, Sequence const& sequence)
{
    std::unordered_set<EntryId> indexedTracks;
    std::unordered_map<EntryId, std::size_t> itemIndex;  // of the items of those tracks
    out.BeginArray();
    // The array keeps the selection order, which need not be the timeline's order. With a track
    // holding 7, 9, 12 and a selection of 12 then 7, the item indexes written are 2 and then 0.
    for (EntryId id : sequence.selection) {
        Track const& track = state.tracks.at(state.items.at(id).track);
        // The entry is written as indexes into this sequence's own track lists, which could not
        // name a track of another sequence.
        if (track.sequence != sequence.id)
            throw ProjectFileError("project file: cannot write the selection of sequence " + Utf8(sequence.name)
                + ": it holds an item of another sequence");
        // The insert succeeds only the first time a track turns up, so its items are indexed once
        // however many of them are selected.
        if (indexedTracks.insert(track.id).second)
            for (std::size_t index = 0; index < track.items.size(); ++index)
                itemIndex.emplace(track.items[index], index);
        auto const index = itemIndex.find(id);
        out.BeginObject();
        out.Member(track.media == MediaKind::kVideo ? "videoTrack" : "audioTrack",
            IndexIn(sequence.TracksOf(track.media), track.id));
        // An item its track does not list gets the track's item count, the same one-past-the-end
        // value IndexIn gives for a missing id.
        out.Member("item", index != itemIndex.end() ? index->second : track.items.size());
        out.EndObject();
    }
    out.EndArray();
}

// Each link once, from its video clip; items are named as the selection names them.
void WriteLinks(JsonTextWriter& out, ProjectState const& state, Sequence const& sequence)
{
    // Remembers whether the array has been opened. It is opened at the first link found, so a
    // sequence without links has no links member.
    bool any = false;
    for (EntryId track : sequence.videoTracks)
        for (EntryId id : state.tracks.at(track).items) {
            TrackItem const& video = state.items.at(id);
            auto const partner = state.items.find(video.link);
            // An item without a link is passed over, and so is one whose partner is no longer in
            // the project: that link is dropped from the file without an error.
            if (video.link == kNoEntry || partner == state.items.end())
                continue;
            Track const& audioTrack = state.tracks.at(partner->second.track);
            // A partner that does exist must lie on an audio track of this same sequence, because
            // the link is written as positions in this sequence's audio tracks. Any other partner
            // stops the save.
            if (audioTrack.sequence != sequence.id || audioTrack.media != MediaKind::kAudio)
                throw ProjectFileError("project file: cannot write the links of sequence " + Utf8(sequence.name)
                    + ": a video clip is linked to no audio clip of the sequence");
            if (!any)
                out.Key("links").BeginArray();
            any = true;
            out.BeginObject();
            out.Member("videoTrack", IndexIn(sequence.videoTracks, track));
            out.Member("videoItem", IndexIn(state.tracks.at(track).items, id));
            out.Member("audioTrack", IndexIn(sequence.audioTracks, audioTrack.id));
            out.Member("audioItem", IndexIn(audioTrack.items, video.link));
            out.EndObject();
        }
    // The closing has to match the opening above: ending an array that was not begun would break
    // the nesting of the text.
    if (any)
        out.EndArray();
}

void WriteSequence(JsonTextWriter& out, ProjectState const& state, Sequence const& sequence)
{
    out.BeginObject();
    out.Member("name", Utf8(sequence.name));
    out.Member("guid", sequence.guid.AsStdString());
    WriteRate(out.Key("videoFrameRate"), sequence.videoFrameDuration);
    out.Member("playerPosition", sequence.playerPosition);
    WriteTimeline(out, sequence);
    WriteSettings(out, sequence.settings);
    if (sequence.movieTheme)
        WriteMovieTheme(out.Key("movieTheme"), *sequence.movieTheme);
    WriteDVD(out, sequence.dvd);
    // The tracks are written in the order of TracksOf, the lists from which WriteLinks and
    // WriteSelection take their track indexes. Both indexes count from 0, separately for video and
    // audio.
    for (MediaKind media : {MediaKind::kVideo, MediaKind::kAudio}) {
        out.Key(media == MediaKind::kVideo ? "videoTracks" : "audioTracks").BeginArray();
        for (EntryId id : sequence.TracksOf(media))
            WriteTrack(out, state, state.tracks.at(id));
        out.EndArray();
    }
    WriteLinks(out, state, sequence);
    WriteSelection(out.Key("selection"), state, sequence);
    out.EndObject();
}

// Format writes the sequences in this same list's order, so the result is the position in the
// file's sequences array. A sequence that is not listed gives the list's size.
std::size_t SequenceIndex(ProjectState const& state, EntryId sequence)
{
    auto const& list = state.project.sequences;
    return static_cast<std::size_t>(std::find(list.begin(), list.end(), sequence) - list.begin());
}

// The first member tells the kind of entry: clip, sequence, bin or other. Bins are written by
// recursion, one level deeper for each nested bin, so a bin must not contain itself, directly or
// through its children.
void WriteProjectItem(JsonTextWriter& out, ProjectState const& state, ProjectItem const& item)
{
    out.BeginObject();
    switch (item.kind) {
    case ProjectItemKind::kMedia: {
        MasterClip const& master = state.masterClips.at(item.masterClip);
        out.Member("clip", master.key);
        if (item.name != master.name)
            out.Member("name", Utf8(item.name));
        break;
    }
    case ProjectItemKind::kSequence: {
        // A sequence item does not hold its sequence directly: it names a master clip, and that
        // clip names the sequence. The file skips the clip in between and writes the sequence's
        // index.
        EntryId const sequence = state.masterClips.at(item.masterClip).sequence;
        out.Member("sequence", SequenceIndex(state, sequence));
        // As with media items, a name is written only when it differs from that of the thing the
        // entry stands for, here the sequence.
        if (item.name != state.sequences.at(sequence).name)
            out.Member("name", Utf8(item.name));
        break;
    }
    case ProjectItemKind::kBin:
        out.Member("bin", Utf8(item.name));
        out.Key("items").BeginArray();
        for (EntryId child : item.children)
            WriteProjectItem(out, state, state.projectItems.at(child));
        out.EndArray();
        break;
    case ProjectItemKind::kOther:
        out.Member("other", Utf8(item.name));
        break;
    }
    out.EndObject();
}

void WriteModules(JsonTextWriter& out, InstalledModules const& installed)
{
    out.BeginArray();
    for (EffectModule const& module : installed.modules) {
        out.BeginObject();
        WriteName(out.Key("kind"), NameOf(kModuleKinds, int(module.kind)));
        out.Member("name", Utf8(module.name));
        // A module without channel layouts has no channels member. A layout the table does not
        // name becomes null in the array, so the number of entries stays the same.
        if (!module.channelTypes.empty()) {
            out.Key("channels").BeginArray();
            for (std::int32_t channel : module.channelTypes)
                WriteName(out, NameOf(kChannels, channel));
            out.EndArray();
        }
        if (!module.params.empty())
            WriteParameters(out.Key("params"), module.params);
        out.EndObject();
    }
    out.EndArray();
}

// Member names in JSON are strings, so the numeric ids are written as decimal text. Both maps are
// ordered by number, which puts 9 before 10 although as text it would sort after it.
void WriteCatalogue(JsonTextWriter& out, MediaCatalogue const& catalogue)
{
    out.BeginObject();
    out.Key("tags").BeginObject();
    for (auto const& [id, name] : catalogue.tagNames)
        out.Member(std::to_string(id), Utf8(name));
    out.EndObject();
    out.Key("media").BeginObject();
    for (auto const& [id, record] : catalogue.media) {
        out.Key(std::to_string(id)).BeginObject();
        out.Key("tags").BeginArray();
        for (std::uint32_t tag : record.tags)
            out.Number(std::int64_t {tag});
        out.EndArray();
        out.Member("xmp", record.xmpPath);
        out.Member("file", Utf8(record.filePath));
        out.EndObject();
    }
    out.EndObject();
    out.EndObject();
}

}  // namespace

// Clips come first and are named by key from then on, sequences are named by their index, and the
// bins refer to both. The project's content is read from the state, while modules, catalogue and
// analysis filters come from the host model. A failed check throws out of here, so the caller gets
// either the complete text or none.
std::string ProjectFile::Format(ProjectState const& state, HostModel const& model)
{
    std::string text;
    JsonTextWriter out(text);
    out.BeginObject();
    out.Member("format", kFormatName);
    out.Member("version", kFormatVersion);
    out.Member("name", Utf8(state.project.name));
    if (!state.project.settings.empty())
        out.Member("settings", Utf8(state.project.settings));
    out.Key("clips").BeginArray();
    // Lives across the whole loop so that a key is compared with those of all clips before it.
    // Each clip is checked before it is written.
    std::unordered_set<std::string> keys;
    keys.reserve(state.project.masterClips.size());
    for (EntryId id : state.project.masterClips) {
        MasterClip const& clip = state.masterClips.at(id);
        ExpectReadableKey(clip, keys);
        WriteClip(out, clip);
    }
    out.EndArray();
    out.Key("sequences").BeginArray();
    for (EntryId id : state.project.sequences)
        WriteSequence(out, state, state.sequences.at(id));
    out.EndArray();
    // Having no active sequence is written as null and not as an index, since 0 already means the
    // first sequence.
    if (state.project.activeSequence == kNoEntry)
        out.Key("activeSequence").Null();
    else
        out.Member("activeSequence", SequenceIndex(state, state.project.activeSequence));
    out.Key("bins").BeginArray();
    // The root bin itself is not written, only its entries, so its name does not reach the file. A
    // project whose root bin is not found gets an empty array.
    if (auto const root = state.projectItems.find(state.project.rootBin); root != state.projectItems.end())
        for (EntryId child : root->second.children)
            WriteProjectItem(out, state, state.projectItems.at(child));
    out.EndArray();
    WriteModules(out.Key("modules"), model.Modules());
    // An unavailable catalogue has no member at all, which keeps it distinct from one that is
    // available but empty.
    if (model.Catalogue().available)
        WriteCatalogue(out.Key("catalogue"), model.Catalogue());
    out.Key("analysisFilters").BeginArray();
    for (kelcore::UTF16String const& filter : model.Analysis().filters)
        out.Text(Utf8(filter));
    out.EndArray();
    out.EndObject();
    // The newline comes after the outermost object is closed, so it lies outside the JSON value
    // and does not change what is read.
    text += '\n';
    return text;
}

}  // namespace host::model
