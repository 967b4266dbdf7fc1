#pragma once
#include "VlCore/FileSpec.h"

namespace VlCore {

// Decides what a folder walk reports. Names are matched against the pattern ('*' and '?').
class FileFilter {
public:
    explicit FileFilter(String pattern = String("*")) : mPattern(std::move(pattern)) {}
    virtual ~FileFilter() = default;

    // Called for each matching entry; a non-zero result stops the walk and is its result.
    virtual int fileAction(FileSpec const& file)
    {
        (void)file;
        return 0;
    }
    virtual int folderAction(FileSpec const& folder)
    {
        (void)folder;
        return 0;
    }

    bool matches(String const& name) const;

private:
    String mPattern;
};

struct Folder {
    enum : int { kNotAFolder = 2 };
    // Walks a folder's entries in name order: folders go to folderAction (and, when recursive,
    // are walked after it), files to fileAction. 0 when the walk went through.
    static int iterate(FileSpec const& folder, FileFilter& filter, bool recursive = false);
};

}  // namespace VlCore
