/*
 * Maps the words that a project file uses for enumerated settings to the integers the model
 * stores, with a constant table for each setting. The reader searches a table by word to get the
 * number, and NameOf searches it by number to get the word. Both directions share one table, so a
 * changed entry changes reading and writing together.
 */
#pragma once

#include <cstddef>

#include "model/ProjectState.h"

// The names a project file uses for the model's enumerations, shared by its reader and writer.
namespace host::model::file_names {

struct NamedValue {
    char const* text;
    int value;
};

inline constexpr char kFormatName[] = "vn-project";
inline constexpr int kFormatVersion = 1;

inline constexpr NamedValue kItemKinds[] = {{"gap", MK::kTrackItemType_Gap}, {"clip", MK::kTrackItemType_Clip},
    {"transition", MK::kTrackItemType_Transition}, {"preview", MK::kTrackItemType_Preview},
    {"feedback", MK::kTrackItemType_Feedback}};
inline constexpr NamedValue kRoles[] = {{"none", int(TrackRole::kNone)}, {"narration", int(TrackRole::kNarration)},
    {"soundtrack", int(TrackRole::kSoundtrack)}};
inline constexpr NamedValue kChannels[] = {{"mono", kChannelMono}, {"stereo", kChannelStereo}, {"5.1", kChannel51}};
inline constexpr NamedValue kInterpolations[]
    = {{"linear", int(Interpolation::kLinear)}, {"hold", int(Interpolation::kHold)}};
inline constexpr NamedValue kRenderSegmentKinds[]
    = {{"empty", kRenderSegmentEmpty}, {"bar", kRenderSegmentBar}};
inline constexpr NamedValue kModuleKinds[]
    = {{"videoFilter", int(ModuleKind::kVideoFilter)}, {"audioFilter", int(ModuleKind::kAudioFilter)},
        {"videoTransition", int(ModuleKind::kVideoTransition)}, {"audioTransition", int(ModuleKind::kAudioTransition)}};

inline constexpr NamedValue kAlignments[] = {{"left", 1}, {"center", 2}, {"right", 3}};
inline constexpr NamedValue kTitleMotions[] = {{"still", int(TitleMotion::kStill)}, {"roll", int(TitleMotion::kRoll)},
    {"crawl", int(TitleMotion::kCrawl)}};

// The text of a value, or null when the table has none.
template <std::size_t N>
char const* NameOf(NamedValue const (&table)[N], int value)
{
    // The first match wins, so if two words of a table shared a number, the earlier one would be
    // returned.
    for (NamedValue const& entry : table)
        if (entry.value == value)
            return entry.text;
    // An item kind may be read as a plain number that has no word here, so callers must be ready
    // for null.
    return nullptr;
}

}  // namespace host::model::file_names
