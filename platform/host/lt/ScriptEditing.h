#pragma once

#include <cstdint>

#include "kelcore/UTF16String.h"

// The command layer's edits by name, as automation scripts ask for them: clips are named by the
// name they show in the timeline of the active sequence, and the flag picks their media (true:
// video, false: audio). Each records the call and answers with an outcome text: the success text
// or one of the texts below, in which case nothing changed.
namespace LT {

inline kelcore::UTF16String const kScriptActionResultNoSequence = u"No Active Sequence";
inline kelcore::UTF16String const kScriptActionResultNoClip = u"Clip Not Found";
inline kelcore::UTF16String const kScriptActionResultNoEffect = u"Effect Not Found";
inline kelcore::UTF16String const kScriptActionResultNoTransition = u"Transition Not Found";
inline kelcore::UTF16String const kScriptActionResultRefused = u"Edit Refused";

// Appends a component of the effect to every clip of the name.
kelcore::UTF16String LTApplyEffect(kelcore::UTF16String effect, kelcore::UTF16String clip, bool video);
// Puts the transition over the cut where the first clip ends and the second starts on its
// track, centred on the cut and the frames (of the sequence's rate) long; both clips must cover
// their half of it, and no transition may lie over any of it yet (the cut's own, or one at an edge
// nearby).
kelcore::UTF16String LTApplyTransition(kelcore::UTF16String transition, kelcore::UTF16String first,
    kelcore::UTF16String second, unsigned int frames, bool video);
// Writes the names of the installed effects (transitions) of the media into list, one a line;
// answers the success text.
kelcore::UTF16String LTGetEffectsList(bool video, kelcore::UTF16String& list);
kelcore::UTF16String LTGetTransitionList(bool video, kelcore::UTF16String& list);
// Gives every clip of the name the new one (not empty).
kelcore::UTF16String LTRenameTrackItem(kelcore::UTF16String const& clip, kelcore::UTF16String const& name, bool video);
// Where the first clip of the name starts (ends), in frames of the sequence; -1 when there is
// none.
std::int32_t LTGetStartTimeOfClip(kelcore::UTF16String const& clip, bool video);
std::int32_t LTGetEndTimeOfClip(kelcore::UTF16String const& clip, bool video);

}  // namespace LT
