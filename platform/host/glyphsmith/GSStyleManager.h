#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "mk/Refs.h"

namespace Glyphsmith {

// The titler's library of text styles; each style is shown as a master clip named after it.
class GSStyleManager {
public:
    // Empty when the titler library has no style manager.
    static std::shared_ptr<GSStyleManager> Instance();

    std::vector<std::uint32_t> GetStyleIdList() const;
    // Empty for an id that names no style.
    MK::IMasterClipRef GetMasterClipForStyleId(std::uint32_t id) const;
    // Gives the title being edited the style's look (its animation stays); false, and nothing
    // changed, for an id that names no style or when no title is being edited.
    bool ApplyStyleToTitle(std::uint32_t id, bool wholeTitle, bool keepSize, bool keepColor);
};

}  // namespace Glyphsmith
