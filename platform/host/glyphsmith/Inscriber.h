#pragma once

#include <atomic>
#include <string>

#include "glyphsmith/ObjectAdornmentManager.h"

namespace Inscriber {

// A part of the title layout, found by its path; counted, released by its holder.
class Structure {
public:
    explicit Structure(std::string path) : mPath(std::move(path)) {}

    void AddRef() const { mCount.fetch_add(1, std::memory_order_relaxed); }
    void Release() const
    {
        if (mCount.fetch_sub(1, std::memory_order_acq_rel) == 1)
            delete this;
    }

    std::string const& Path() const { return mPath; }
    // Sets an attribute for the next ApplyAttributes; the text chain takes "contents" (its text).
    void SetAttribute(char const* name, std::wstring const& value);

private:
    ~Structure() = default;

    std::string const mPath;
    mutable std::atomic<unsigned> mCount {0};
};

// The path of the text chain of the title's text object.
inline constexpr char const* kTextChainPath = "/layout/text attributes/text chain attributes";

// Applies the attributes set since the last call to the layout.
void ApplyAttributes();
// The view's refresh after a change of the layout.
void DoChangeRegionOfInterest();
void CleanupLayout();
void DrawDirtyAdornments(ObjectAdornmentManager* adornments);
void DirtyRender(ObjectAdornmentManager* adornments);

}  // namespace Inscriber
