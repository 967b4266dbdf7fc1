#pragma once

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "kelcore/UTF16String.h"
#include "kelmediatypes/TickTime.h"

// The shell's timeline operations for automation scripts, on the active sequence. Each records
// the call and answers with an outcome text: the command layer's success text or one of the
// texts below, in which case nothing changed.
namespace NQL {

inline kelcore::UTF16String const kScriptResultImportFailed = u"Import Failed";
inline kelcore::UTF16String const kScriptResultBadTrackIndex = u"Track Index Out Of Range";
inline kelcore::UTF16String const kScriptResultBadMode = u"Unknown Placement Mode";
inline kelcore::UTF16String const kScriptResultBadPosition = u"Position Out Of Range";

// Per file, stretches of it to place; empty places every file whole (the only kind this host
// offers).
using FileRangeMap
    = std::map<kelcore::UTF16String, std::vector<std::pair<kelmediatypes::TickTime, kelmediatypes::TickTime>>>;

// The placement modes of imported files.
inline constexpr unsigned int kPlaceOnTracks = 1;  // on the video and audio tracks of the indices
inline constexpr unsigned int kPlaceAtEnd = 2;     // on the first video and audio tracks

// Imports the files (every one must be importable) and places their clips one after the other
// at the end of the tracks of the mode, video and audio, as one undo step.
kelcore::UTF16String AutomateImportedFilesToSequence(std::vector<kelcore::UTF16String> const& files, unsigned int mode,
    unsigned int videoTrack, unsigned int audioTrack, FileRangeMap const& ranges);

// Moves the playhead to the frame (of the sequence's rate); refused before the start.
kelcore::UTF16String MoveCTI(std::int32_t frame);

// Selects the clips of the name (video and audio) and trims their start (edge 0) or end (edge 1)
// by the frames, as the timeline's trim does. The flags and the count are the host's own
// (ripple, roll, stretch, snapping; the clicks of the trim), which this host does not offer.
kelcore::UTF16String TrimSelection(kelcore::UTF16String const& clip, unsigned int edge, std::int32_t frames, bool flag1,
    bool flag2, bool flag3, bool flag4, unsigned int count);

}  // namespace NQL
