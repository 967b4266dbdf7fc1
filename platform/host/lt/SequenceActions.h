#pragma once

#include <cstdint>

#include "kelcore/utility/Guid.h"
#include "kelmediatypes/TickTime.h"
#include "kelmediatypes/TimeDisplay.h"
#include "mk/Refs.h"
#include "nf/AudioChannelType.h"

namespace LT::SequenceActions {

// Whether the track is its sequence's narration track, or its background sound track; false for
// an empty track.
bool IsNarrationTrack(MK::IClipTrackRef track);
bool IsBackgroundTrack(MK::IClipTrackRef track);

// Moves the playhead of the sequence (no undo step); nothing for an empty sequence or a time
// before the start.
void SetSequencePlayerPosition(MK::ISequenceRef sequence, kelmediatypes::TickTime const& position);
// The playhead; zero for an empty sequence.
kelmediatypes::TickTime GetEditLine(MK::ISequenceRef sequence);

// Where added tracks go in their group.
enum TrackPlacement : std::uint64_t { kTrackPlacement_AfterLast = 0, kTrackPlacement_BeforeFirst = 1 };
// Which tracks of a group a removal takes.
enum TrackRemoval : std::uint32_t { kTrackRemoval_None = 0, kTrackRemoval_AllEmpty = 1, kTrackRemoval_AtIndex = 2 };

// Adds video tracks, audio tracks and audio submix tracks, each counted and placed in its group,
// as one undo step; false (and nothing added) for an unknown placement or channel layout, or
// more tracks than a group holds.
bool AddTracks(MK::ISequenceRef sequence, std::uint64_t videoCount, std::uint64_t videoPlacement,
    std::uint64_t audioCount, NF::AudioChannelType audioType, std::uint64_t audioPlacement, std::uint64_t submixCount,
    NF::AudioChannelType submixType, std::uint64_t submixPlacement);
// Removes tracks of the video, audio and submix groups as each removal says (the index is the
// track's in its group), as one undo step when undoable. Empty tracks are those without items;
// the narration and soundtrack tracks are never taken as empty. False, and nothing removed, for
// an unknown removal or an index past the group's end.
bool RemoveTracks(MK::ISequenceRef sequence, std::uint32_t videoRemoval, std::uint64_t videoIndex,
    std::uint32_t audioRemoval, std::uint64_t audioIndex, std::uint32_t submixRemoval, std::uint64_t submixIndex,
    bool undoable);

// The work area; zero for an empty sequence.
kelmediatypes::TickTime GetWorkInPoint(MK::ISequenceRef sequence);
kelmediatypes::TickTime GetWorkOutPoint(MK::ISequenceRef sequence);
// Move one end of the work area (the other follows when they would cross), or both; an undo step
// when undoable. False for a time before the start, or an out point before the in point.
bool SetWorkInPoint(MK::ISequenceRef sequence, kelmediatypes::TickTime in, bool undoable);
bool SetWorkOutPoint(MK::ISequenceRef sequence, kelmediatypes::TickTime out, bool undoable);
bool SetWorkInOutPoint(
    MK::ISequenceRef sequence, kelmediatypes::TickTime in, kelmediatypes::TickTime out, bool undoable);

// How the timeline writes video and audio times. The setters keep any value as it is given (an
// undo step); they are false for an empty sequence.
kelmediatypes::TimeDisplay GetVideoTimeDisplayFormat(MK::ISequenceRef sequence);
bool SetVideoTimeDisplayFormat(MK::ISequenceRef sequence, kelmediatypes::TimeDisplay format);
kelmediatypes::TimeDisplay GetAudioTimeDisplayFormat(MK::ISequenceRef sequence);
bool SetAudioTimeDisplayFormat(MK::ISequenceRef sequence, kelmediatypes::TimeDisplay format);

// The editing mode the sequence was made in, when it has one.
bool HasEditingModeGUID(MK::ISequenceRef sequence);
kelcore::utility::Guid GetEditingModeGUID(MK::ISequenceRef sequence);

}  // namespace LT::SequenceActions
