#pragma once

#include <cstdint>
#include <vector>

#include "kelcore/UTF16String.h"

namespace NQL {

enum TVStandardType : std::int32_t { kTVStandard_NTSC = 0, kTVStandard_PAL = 1 };

inline kelcore::UTF16String const kScriptResultUnknownTVStandard = u"Unknown TV Standard";
inline kelcore::UTF16String const kScriptResultNoDiscImageFolder = u"No Output Folder For The Disc Image";
inline kelcore::UTF16String const kScriptResultDiscImageNotWritten = u"The Disc Image Cannot Be Written";

// The disc settings of the burn dialog, as a script fills them.
struct BurnDiscUIPreferences {
    std::int32_t mRecordVersion = 0;
    std::int32_t mCopies = 0;
    TVStandardType mTVStandard = kTVStandard_NTSC;
    kelcore::UTF16String mDiscName;
    kelcore::UTF16String mBurner;
    kelcore::UTF16String mOutputFolder;
    std::int32_t mSpeed = 0;
    std::vector<kelcore::UTF16String> mExtraFiles;
    kelcore::UTF16String mMenuTemplate;
};

// Burns the active sequence to disc with the settings: with no disc drive here, the burner writes
// the disc's image "<disc name>.iso" (a small text saying what it holds) into the output folder,
// and the host keeps a record of every burn. Answers the success text, or a text saying why
// nothing was burnt.
kelcore::UTF16String ExportToDVDFromScript(BurnDiscUIPreferences const& preferences);

// Host side: the burns so far, oldest first, and forgetting them.
std::vector<BurnDiscUIPreferences> const& BurnedDiscs();
void ForgetBurnedDiscs();

}  // namespace NQL
