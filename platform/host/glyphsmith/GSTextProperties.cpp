/*
 * Keeps a working copy of the title's properties between the session and its callers. The expected
 * order is ReadTextProperties, then the setters, then SaveTextProperties; the setters alone do not
 * touch the title. The copy belongs to one shared object, so unsaved changes are seen by every
 * holder and stay until the next read.
 */
#include "glyphsmith/GSTextProperties.h"

#include "base/HostLog.h"
#include "glyphsmith/TitlerHost.h"
#include "kelcore/utility/StringConversion.h"

namespace Glyphsmith {
namespace {

using kelcore::utility::UTF16toStdString;

std::string NumberText(double value)
{
    return UTF16toStdString(kelcore::utility::NumberToString(value));
}

}  // namespace

std::shared_ptr<GSTextProperties> GSTextProperties::Instance()
{
    // The object outlives a titler session, so values of an earlier title remain in it until
    // ReadTextProperties runs.
    static std::shared_ptr<GSTextProperties> const properties = std::make_shared<GSTextProperties>();
    host::TitlerHost const& titler = host::TitlerHost::Instance();
    return titler.IsOpen() && titler.Library().hasTextProperties ? properties : nullptr;
}

void GSTextProperties::ReadTextProperties()
{
    // Without a session the copy keeps its earlier values.
    if (host::model::TitlerSession const* const session = host::TitlerHost::Instance().Session())
        mValues = session->properties;
}

void GSTextProperties::SaveTextProperties()
{
    host::model::TitlerSession* const session = host::TitlerHost::Instance().EditSession();
    // Recorded before the session test, so a save with no title being edited still shows in the
    // log.
    host::HostLog::Instance().Record("Glyphsmith::GSTextProperties::SaveTextProperties",
        {UTF16toStdString(mValues.fontFamily), UTF16toStdString(mValues.fontStyle), NumberText(mValues.size),
            NumberText(mValues.leading), NumberText(mValues.kerning), mValues.underline ? "underline" : "plain",
            std::to_string(mValues.alignment)});
    if (!session)
        return;
    // The layout's animation is not a text property.
    kelcore::UTF16String const animation = session->properties.animation;
    // Replaces the full record, motion included, so saving without a fresh read puts older values
    // back over the title's own.
    session->properties = mValues;
    session->properties.animation = animation;
    session->pendingEdit = true;
}

MK::TextJustification GSTextProperties::GetTextAlignment() const
{
    return static_cast<MK::TextJustification>(mValues.alignment);
}

void GSTextProperties::GetFontInfo(GSFontAttributesInfo& info) const
{
    info.mFamilyName = kelcore::utility::UTF16ToWchar(mValues.fontFamily);
    info.mStyleName = kelcore::utility::UTF16ToWchar(mValues.fontStyle);
    info.mBold = mValues.bold;
    info.mItalic = mValues.italic;
}

// Takes only family, style, bold and italic; the second name and match flags have no place in the
// title's properties.
void GSTextProperties::SetFontInfo(GSFontAttributesInfo const& info)
{
    mValues.fontFamily = kelcore::utility::WcharToUTF16(info.mFamilyName);
    mValues.fontStyle = kelcore::utility::WcharToUTF16(info.mStyleName);
    mValues.bold = info.mBold;
    mValues.italic = info.mItalic;
}

}  // namespace Glyphsmith
