#pragma once

#include <string>

namespace Glyphsmith {

// A font as the titler describes it: what is asked for, or what a match found (with whether it
// has the bold and italic asked for).
struct GSFontAttributesInfo {
    std::wstring mFamilyName;
    std::wstring mSecondName;
    std::wstring mStyleName;
    bool mItalic = false;
    bool mItalicMatch = false;
    bool mBold = false;
    bool mBoldMatch = false;
};

}  // namespace Glyphsmith
