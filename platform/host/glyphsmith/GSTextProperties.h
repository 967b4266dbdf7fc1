#pragma once

#include <memory>

#include "glyphsmith/GSFontAttributesInfo.h"
#include "mk/TextJustification.h"
#include "model/TitleProperties.h"

namespace Glyphsmith {

// The text properties of the title being edited: read from its layout, changed here, and saved
// back into the layout (which makes the title edited).
class GSTextProperties {
public:
    // Empty while no title is being edited, or when the library has no text properties.
    static std::shared_ptr<GSTextProperties> Instance();

    void ReadTextProperties();
    void SaveTextProperties();

    double GetFontSize() const { return mValues.size; }
    void SetFontSize(double size) { mValues.size = size; }
    double GetLeadingValue() const { return mValues.leading; }
    void SetLeadingValue(double leading) { mValues.leading = leading; }
    double GetKerningValue() const { return mValues.kerning; }
    void SetKerningValue(double kerning) { mValues.kerning = kerning; }
    bool GetIsUnderline() const { return mValues.underline; }
    void SetUnderline(bool underline) { mValues.underline = underline; }
    MK::TextJustification GetTextAlignment() const;
    void SetTextAlignment(MK::TextJustification alignment) { mValues.alignment = alignment; }

    // The font into the record: family, style and flags (the match flags and the second name
    // are left as they are).
    void GetFontInfo(GSFontAttributesInfo& info) const;
    void SetFontInfo(GSFontAttributesInfo const& info);

private:
    host::model::TitleProperties mValues;
};

}  // namespace Glyphsmith
