/*
 * Builds a complete project state in local objects and returns it; the model serves only to hand
 * out ids, and nothing is opened here. Entries refer to each other by id, so each id is drawn
 * before another entry stores it. The state's maps take copies, so an entry is filled in before it
 * is stored.
 */
#include "model/NewProject.h"

#include "kelmediatypes/FrameRate.h"
#include "model/HostModel.h"

namespace host::model {
namespace {

struct TrackRow {
    MediaKind media;
    char16_t const* name;
    TrackRole role;
};

// Row order is track order within each kind, so the audio list reads Audio 1, Audio 2, Narration,
// Soundtrack.
TrackRow const kTracks[] = {{MediaKind::kVideo, u"Video 1", TrackRole::kNone},
    {MediaKind::kVideo, u"Video 2", TrackRole::kNone}, {MediaKind::kAudio, u"Audio 1", TrackRole::kNone},
    {MediaKind::kAudio, u"Audio 2", TrackRole::kNone}, {MediaKind::kAudio, u"Narration", TrackRole::kNarration},
    {MediaKind::kAudio, u"Soundtrack", TrackRole::kSoundtrack}};

}  // namespace

ProjectState NewProject(HostModel& model, kelcore::UTF16String const& name, kelcore::UTF16String const& settings)
{
    ProjectState state;
    state.project.id = model.NewId();
    state.project.name = name;
    state.project.settings = settings;

    Sequence sequence;
    sequence.id = model.NewId();
    sequence.guid = kelcore::utility::Guid::Create();
    sequence.name = u"Sequence 01";
    for (TrackRow const& row : kTracks) {
        Track track;
        track.id = model.NewId();
        track.sequence = sequence.id;
        track.media = row.media;
        track.name = row.name;
        track.role = row.role;
        sequence.TracksOf(row.media).push_back(track.id);
        state.tracks[track.id] = track;
    }
    // The sequence has a master clip of its own, and the project item below names that clip rather
    // than the sequence.
    MasterClip master;
    master.id = model.NewId();
    master.name = sequence.name;
    master.sequence = sequence.id;
    master.video = VideoFormat();
    master.audioFrameDuration = kelmediatypes::kFrameRate_Audio48000.GetTicksPerFrame();
    state.masterClips[master.id] = master;
    state.project.sequences.push_back(sequence.id);
    state.project.activeSequence = sequence.id;
    // Stored only now that the loop has filled its track lists; a copy made earlier would lack
    // them.
    state.sequences[sequence.id] = sequence;

    ProjectItem root {model.NewId(), ProjectItemKind::kBin, name, kNoEntry, {}};
    ProjectItem item {model.NewId(), ProjectItemKind::kSequence, sequence.name, master.id, {}};
    // The child must be added before root is copied into the map, or the stored bin would be
    // empty.
    root.children.push_back(item.id);
    state.projectItems[item.id] = item;
    state.projectItems[root.id] = root;
    state.project.rootBin = root.id;
    return state;
}

}  // namespace host::model
