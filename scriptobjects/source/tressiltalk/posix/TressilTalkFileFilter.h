#pragma once
#include "SoString.h"

namespace TressilTalkUtils {

// Walks a folder tree and hands every entry to onFile or onFolder; a false answer
// from either stops the walk. Symbolic links are handed over as files, so that the
// walk never leaves the tree or loops.
class FileFilter : public VlObjects::SoHeap {
public:
    ~FileFilter() override;

    // True when every entry below folder was visited (an empty folder included);
    // false when the walk was stopped or a folder could not be read.
    virtual bool run(const VlObjects::SoString& folder);
    virtual bool onFile(const VlObjects::SoString& path);
    // Called before the walk descends into the folder.
    virtual bool onFolder(const VlObjects::SoString& path);
};

}  // namespace TressilTalkUtils
