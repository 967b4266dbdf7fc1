#pragma once

#include <cstdint>
#include <vector>

#include "kelcore/UTF16String.h"
#include "kelcore/classref/InterfaceRef.h"
#include "kelcore/classref/Unknown.h"

namespace LT::ProjectManager {

// What the project archiver copies and where to.
struct ProjectManagerOptions {
    bool mCopyMedia = false;
    bool mExcludeUnused = false;
    bool mIncludePreviews = false;
    bool mIncludeConformedAudio = false;
    std::int32_t mHandleFrames = 0;  // extra frames kept around each used stretch of media
    bool mRenameMedia = false;
    bool mConvertTitles = false;
    bool mIncludeOffline = false;
    bool mTrimMedia = false;
    kelcore::UTF16String mPath;                                                       // the folder of the archive
    std::vector<kelcore::classref::InterfaceRef<kelcore::classref::Unknown>> mItems;  // none: the whole project
};

}  // namespace LT::ProjectManager
