#pragma once
#include "VlCore/Heap.h"
#include "VlCore/String.h"

namespace VlScript {

// The engine's file dispatcher: resolves the files a script names relative to a base folder.
class FileDisp : public VlCore::Heap {
public:
    FileDisp() = default;
    virtual ~FileDisp() = default;

    void setBaseFolder(VlCore::String const& folder) { mBase = folder; }
    VlCore::String const& getBaseFolder() const { return mBase; }
    // An absolute path is kept; a relative one is taken from the base folder.
    VlCore::String resolve(VlCore::String const& path) const;

private:
    VlCore::String mBase;
};

}  // namespace VlScript
