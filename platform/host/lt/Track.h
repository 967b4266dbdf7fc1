#pragma once

#include "kelcore/UTF16String.h"
#include "mk/Refs.h"

namespace LT {

// The command layer's handle on a track: its name and renaming as an undoable edit.
class Track {
public:
    explicit Track(MK::ITrackRef const& track);

    // Empty for an empty track.
    kelcore::UTF16String GetName() const;
    // Whether the track may take the name in that sequence: a track of the sequence, and a name of
    // 1 to kMaxNameLength code units without control characters.
    bool IsNameValid(MK::ISequenceRef const& sequence, kelcore::UTF16String const& name) const;
    // Renames the track (one undo step); an empty or removed track is left alone.
    void SetName(kelcore::UTF16String const& name);

    static constexpr std::size_t kMaxNameLength = 255;

private:
    MK::ITrackRef mTrack;
};

}  // namespace LT
