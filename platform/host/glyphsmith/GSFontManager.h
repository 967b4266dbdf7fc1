#pragma once

#include <memory>
#include <string>
#include <vector>

#include "glyphsmith/GSFontAttributesInfo.h"

namespace Glyphsmith {

// The titler's font manager, over the host's installed font families (a family is named by its
// position in the family list).
class GSFontManager {
public:
    // Empty when the titler library has no font manager.
    static std::shared_ptr<GSFontManager> Instance();

    std::vector<std::wstring> GetFontFamilyNameList() const;
    // Empty for a family index that is not in the list.
    std::vector<std::wstring> GetFontStyleNameList(int familyIndex) const;

    // The font of the family that comes nearest to the wanted one: the style of the wanted name,
    // else one with the wanted bold and italic, else the family's first. The match flags say
    // whether the font found is as bold and as italic as wanted. Found nothing (the output left
    // empty) for a family index not in the list or a family without styles.
    void MatchFontWithinFamily(GSFontAttributesInfo& output, GSFontAttributesInfo const& wanted, int familyIndex) const;
    // The font at a family and style index; false, and the output left as it was, when either is
    // not in the lists.
    bool GetFontFromSelection(int familyIndex, int styleIndex, GSFontAttributesInfo& output) const;
};

}  // namespace Glyphsmith
