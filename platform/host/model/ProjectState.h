#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "kelcore/UTF16String.h"
#include "kelcore/utility/Guid.h"
#include "mk/TrackItemType.h"
#include "model/EntryId.h"
#include "model/EntryTable.h"
#include "model/MovieTheme.h"
#include "model/SequenceSettings.h"
#include "model/TitleProperties.h"

namespace host::model {

enum class MediaKind { kVideo, kAudio };
enum class Interpolation { kLinear, kHold };
// What a track is used for besides holding items.
enum class TrackRole { kNone, kNarration, kSoundtrack };

// Channel layouts of audio tracks and what audio filters support.
enum ChannelType : std::int32_t { kChannelMono = 0, kChannelStereo = 1, kChannel51 = 2 };

// A parameter's value is a list of numbers: one for the scalar kinds (a checkbox is 0 or 1),
// four for a colour (red, green, blue, alpha), two for a point.
using ParameterValue = std::vector<double>;

struct Keyframe {
    std::int64_t ticks = 0;
    ParameterValue value;
    // How the value goes on to the next keyframe.
    Interpolation interpolation = Interpolation::kLinear;
};

struct Parameter {
    kelcore::UTF16String name;
    std::int32_t type = 0;            // the parameter kind code of the component layer
    ParameterValue value;             // used when there are no keyframes
    std::vector<Keyframe> keyframes;  // in time order
};

struct Component {
    EntryId id = kNoEntry;
    EntryId owner = kNoEntry;       // the track item or track whose chain holds it
    std::uint32_t componentId = 0;  // the number the component reports
    kelcore::UTF16String displayName;
    std::vector<Parameter> params;
};

struct Media {
    std::string path;  // empty for generated media
    bool titler = false;
    kelcore::UTF16String titleText;
    TitleProperties titleProperties;  // a title's
};

// An in and an out point of one media type of a clip; none set means the media's own ends.
struct ClipPoints {
    std::optional<std::int64_t> in;
    std::optional<std::int64_t> out;
};

// The video of a clip: frame size and the duration of one frame in ticks.
struct VideoFormat {
    std::uint32_t width = 1920;
    std::uint32_t height = 1080;
    std::int64_t frameDuration = 8475667200;  // 29.97 frames per second
};

// The media id of a clip whose media the catalogue does not know (0 is a valid id).
inline constexpr std::uint32_t kUncataloguedMedia = 0xFFFFFFFF;

struct MasterClip {
    EntryId id = kNoEntry;
    std::string key;  // how the project file refers to it
    kelcore::UTF16String name;
    std::vector<Media> media;
    EntryId sequence = kNoEntry;  // the sequence of a sequence item's clip
    std::optional<VideoFormat> video;
    std::optional<std::int64_t> audioFrameDuration;  // one sample, in ticks
    bool still = false;
    std::int64_t duration = 0;
    ClipPoints videoPoints;
    ClipPoints audioPoints;
    std::uint32_t mediaId = kUncataloguedMedia;  // the media catalogue's id of its media
    std::vector<kelcore::UTF16String> analyzed;  // analysis filters that have run over it
};

enum class ProjectItemKind { kMedia, kSequence, kBin, kOther };

// An entry of a bin: a media item (an imported file), a sequence item, a bin with its own
// entries, or something else the panel shows (an offline item, say).
struct ProjectItem {
    EntryId id = kNoEntry;
    ProjectItemKind kind = ProjectItemKind::kOther;
    kelcore::UTF16String name;
    EntryId masterClip = kNoEntry;  // media and sequence items
    std::vector<EntryId> children;  // bins, in the panel's order
};

struct ChildClip {
    kelcore::UTF16String name;
    EntryId masterClip = kNoEntry;
};

// A stretch of a clip that smart trim proposes to cut, in sequence ticks inside the item.
struct SmartTrimSection {
    EntryId id = kNoEntry;  // stable while the section lives, so a held section stays itself
    std::int64_t start = 0;
    std::int64_t end = 0;
    kelcore::UTF16String reasonCode;  // the analysis tag behind it
    kelcore::UTF16String reason;      // what the user is shown
    bool selected = false;
    bool kept = false;  // the user keeps it: smart trim proposes it no more
};

// Where a tracked object is in one frame: origin and size as fractions of the frame.
struct TrackedRect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
};

// Something attached to a tracked object: a master clip shown at a point from a frame on.
struct TrackedAttachment {
    EntryId masterClip = kNoEntry;
    std::uint32_t frame = 0;
    std::uint32_t x = 0;
    std::uint32_t y = 0;
};

// An object the host tracks through a clip, by frame of the clip.
struct TrackedObject {
    std::map<std::uint32_t, TrackedRect> frames;
    std::vector<TrackedAttachment> attachments;
};

struct TrackItem {
    EntryId id = kNoEntry;
    EntryId track = kNoEntry;
    std::int32_t kind = MK::kTrackItemType_Gap;  // an MK::TrackItemType; tests may set others
    std::int64_t start = 0;
    std::int64_t end = 0;
    kelcore::utility::Guid mediaType;
    std::optional<ChildClip> childClip;
    std::vector<EntryId> components;                  // the component chain of a clip, in order
    bool autoEditMovie = false;                       // part of an automatic movie
    EntryId link = kNoEntry;  // the clip of the other media made with it from one clip (ItemLinks.h)
    bool smartTrimValid = false;                      // smart trim can work on it
    std::int64_t mediaIn = 0;                         // the clip's media time at the item's start
    double speed = 1.0;                               // media ticks played per timeline tick
    bool reversed = false;                            // plays its media backwards
    bool keepsPitch = false;                          // audio keeps its pitch at another speed
    std::vector<SmartTrimSection> smartTrimSections;  // in time order
    std::vector<TrackedObject> trackedObjects;
};

struct Track {
    EntryId id = kNoEntry;
    EntryId sequence = kNoEntry;
    MediaKind media = MediaKind::kVideo;
    kelcore::UTF16String name;
    TrackRole role = TrackRole::kNone;
    std::int32_t channelType = kChannelStereo;
    bool submix = false;  // an audio track that mixes other tracks instead of holding clips
    std::int32_t autoDuckCriteria = 0;
    std::vector<EntryId> items;       // in time order
    std::vector<EntryId> components;  // the mixer chain of an audio track
};

// A chapter or menu marker of a sequence's disc.
struct DVDMarker {
    std::int64_t time = 0;  // ticks from the sequence's start
    std::uint32_t kind = 0;
    bool flag = false;
    kelcore::UTF16String name;
    double value = 0.0;  // finite: a project file holds it
};

// What the host's disc authoring keeps of a sequence: its layout, the layout's menu template and
// the markers.
struct SequenceDVD {
    bool hasLayout = false;
    kelcore::UTF16String templateName;
    kelcore::UTF16String templateCategory;
    std::int32_t creationMode = 0;
    std::vector<DVDMarker> markers;

    bool IsEmpty() const { return !hasLayout && templateName.empty() && templateCategory.empty() && markers.empty(); }
};

struct Sequence {
    EntryId id = kNoEntry;
    kelcore::utility::Guid guid;
    kelcore::UTF16String name;
    std::int64_t videoFrameDuration = 8475667200;  // 29.97 frames per second
    std::int64_t playerPosition = 0;
    std::vector<EntryId> selection;  // the track items selected in the timeline, in selection order
    std::vector<EntryId> videoTracks;
    std::vector<EntryId> audioTracks;
    WorkArea workArea;
    std::vector<RenderSegment> renderSegments;  // in time order
    SequenceSettings settings;
    std::optional<MovieTheme> movieTheme;  // the theme last applied to it
    SequenceDVD dvd;

    std::vector<EntryId> const& TracksOf(MediaKind media) const
    {
        return media == MediaKind::kVideo ? videoTracks : audioTracks;
    }
    std::vector<EntryId>& TracksOf(MediaKind media) { return media == MediaKind::kVideo ? videoTracks : audioTracks; }
};

// An undo step compares projects field by field (UndoStep.cpp): a new field goes there too.
struct Project {
    EntryId id = kNoEntry;
    kelcore::UTF16String name;
    std::string path;  // the file it was opened from or last saved to
    bool dirty = false;
    kelcore::UTF16String settings;  // the preset a new project was made with
    std::vector<EntryId> masterClips;
    std::vector<EntryId> sequences;
    EntryId activeSequence = kNoEntry;
    EntryId rootBin = kNoEntry;
};

// One open project with everything in it: plain values. An undo step keeps the entries an edit
// touched (EntryTable) and the project record when the edit changed it.
struct ProjectState {
    Project project;
    EntryTable<MasterClip> masterClips;
    EntryTable<ProjectItem> projectItems;
    EntryTable<Sequence> sequences;
    EntryTable<Track> tracks;
    EntryTable<TrackItem> items;
    EntryTable<Component> components;
};

// Kinds of media modules the host offers (effects and transitions).
enum class ModuleKind { kVideoFilter, kAudioFilter, kVideoTransition, kAudioTransition };

struct EffectModule {
    EntryId id = kNoEntry;
    ModuleKind kind = ModuleKind::kVideoFilter;
    kelcore::UTF16String name;
    std::vector<std::int32_t> channelTypes;  // audio filters: the channel layouts they work on
    std::vector<Parameter> params;           // what a component made from it starts with
};

// The media modules installed in the host, in the order the host lists them.
struct InstalledModules {
    std::vector<EffectModule> modules;
};

// The media catalogue's records: media by id with their tags and XMP file, and the tags' names.
struct MediaCatalogue {
    bool available = false;
    struct Media {
        std::vector<std::uint32_t> tags;
        std::string xmpPath;
        kelcore::UTF16String filePath;
    };
    std::map<std::uint32_t, Media> media;
    std::map<std::uint32_t, kelcore::UTF16String> tagNames;
};

// The content-analysis filters installed in the host.
struct AnalysisPlugins {
    bool available = true;
    std::vector<kelcore::UTF16String> filters;
    std::vector<kelcore::UTF16String> enabled;  // the filters the analysis application runs
    // Each filter's tag groups (tag ids), and the tags' display texts.
    std::map<kelcore::UTF16String, std::vector<std::vector<std::int32_t>>> tagGroups;
    std::map<std::int32_t, kelcore::UTF16String> tagTexts;
    bool failJobs = false;  // every analysis job fails (a host whose analysis is broken)
};

}  // namespace host::model
