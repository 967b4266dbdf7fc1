/*
 * Registers the script members of the active titler object and carries out its size, leading,
 * kerning, alignment and underline calls. These setters all end in ChangeTextProperty, which reads
 * the title's value, writes only a different one, then saves and announces it. Numbers pass
 * through ChangeMeasure first, which refuses those that are not finite.
 */
#include "DOM/component/ActiveTitlerObject.h"

#include <cmath>
#include <memory>

#include "DOM/MemberRows.h"
#include "DOM/component/TitlerChange.h"
#include "glyphsmith/GSTextProperties.h"
#include "mk/TextJustification.h"

namespace KVR::DOM {

namespace {

using Glyphsmith::GSTextProperties;

// Inserting or moving a row shifts the ids of the rows after it.
MemberRow<ActiveTitlerObject> const kRows[] = {
    {u"setFontSize", Method<&ActiveTitlerObject::SetFontSize>(), Parameters(u"size")},
    {u"setFontLeading", Method<&ActiveTitlerObject::SetFontLeading>(), Parameters(u"leading")},
    {u"setFontKerning", Method<&ActiveTitlerObject::SetFontKerning>(), Parameters(u"kerning")},
    {u"setFontAlignment", Method<&ActiveTitlerObject::SetFontAlignment>(), Parameters(u"alignment")},
    {u"setFontBold", Method<&ActiveTitlerObject::SetFontBold>(), Parameters(u"bold")},
    {u"setFontItalic", Method<&ActiveTitlerObject::SetFontItalic>(), Parameters(u"italic")},
    {u"setFontUnderlined", Method<&ActiveTitlerObject::SetFontUnderlined>(), Parameters(u"underlined")},
    {u"setFontName", Method<&ActiveTitlerObject::SetFontName>(), Parameters(u"family")},
    {u"setFontStyle", Method<&ActiveTitlerObject::SetFontStyle>(), Parameters(u"style")},
    {u"setTextStyle", Method<&ActiveTitlerObject::SetTextStyle>(), Parameters(u"style")},
    {u"setTextAnimation", Method<&ActiveTitlerObject::SetTextAnimation>(), Parameters(u"preset")},
    {u"saveStyleByDefaultName", Method<&ActiveTitlerObject::SaveStyleByDefaultName>()},
    {u"replaceText", Method<&ActiveTitlerObject::ReplaceFirstTextObjectString>(), Parameters(u"text")},
    {u"getFontList", Method<&ActiveTitlerObject::GetFontList>()},
    {u"getTextStyleList", Method<&ActiveTitlerObject::GetTextStyleList>()},
};

struct AlignmentName {
    char16_t const* name;
    MK::TextJustification justification;
};
// These are the only alignment words scripts may use; a new one needs just a row here.
AlignmentName const kAlignments[] = {
    {u"left", MK::kTextJustification_Left},
    {u"center", MK::kTextJustification_Center},
    {u"right", MK::kTextJustification_Right},
};

// One text property: read the titler's, and when it differs write, save and tell.
template <class Value>
bool ChangeTextProperty(std::shared_ptr<GSTextProperties> const& properties, Value wanted,
    Value (GSTextProperties::*get)() const, void (GSTextProperties::*set)(Value))
{
    if (!properties)
        return false;
    // The comparison below needs the title's present value, so the read must come first.
    properties->ReadTextProperties();
    // An equal value counts as success, but nothing is saved or announced.
    if ((*properties.*get)() == wanted)
        return true;
    (*properties.*set)(wanted);
    properties->SaveTextProperties();
    TellTextAndStyleChanged();
    return true;
}

// A size, leading or kerning as the titler keeps it (the script's number was narrowed to a
// float on the way in); one that is not finite is never written.
bool ChangeMeasure(float value, double (GSTextProperties::*get)() const, void (GSTextProperties::*set)(double))
{
    // Widening does not restore lost digits: a script's 0.1 arrives as about 0.100000001, so it
    // differs from a stored 0.1 and is written.
    double const wanted = static_cast<double>(value);
    // The finite test runs first, because NaN equals nothing, not even itself, and would pass for
    // a change each time.
    return std::isfinite(wanted) && ChangeTextProperty(GSTextProperties::Instance(), wanted, get, set);
}

}  // namespace

ActiveTitlerObject::ActiveTitlerObject()
{
    RegisterRows(*this, kRows);
}

ActiveTitlerObject::~ActiveTitlerObject() = default;

// The negated comparison refuses NaN as well. An infinite size gets past it and is stopped in
// ChangeMeasure.
bool ActiveTitlerObject::SetFontSize(float size)
{
    // A title's letters have a size: none of 0 or less is written.
    if (!(size > 0.0f))
        return false;
    return ChangeMeasure(size, &GSTextProperties::GetFontSize, &GSTextProperties::SetFontSize);
}

// Zero and negative values are let through here, unlike for the size.
bool ActiveTitlerObject::SetFontLeading(float leading)
{
    return ChangeMeasure(leading, &GSTextProperties::GetLeadingValue, &GSTextProperties::SetLeadingValue);
}

bool ActiveTitlerObject::SetFontKerning(float kerning)
{
    return ChangeMeasure(kerning, &GSTextProperties::GetKerningValue, &GSTextProperties::SetKerningValue);
}

// The word must match a table entry exactly, so "middle" or an empty string gives false and
// changes nothing.
bool ActiveTitlerObject::SetFontAlignment(kelcore::UTF16String const& alignment)
{
    std::shared_ptr<GSTextProperties> const properties = GSTextProperties::Instance();
    if (!properties)
        return false;
    for (AlignmentName const& entry : kAlignments)
        if (alignment == entry.name)
            return ChangeTextProperty(properties, entry.justification, &GSTextProperties::GetTextAlignment,
                &GSTextProperties::SetTextAlignment);
    return false;
}

// True means the title now has the wanted state, whether or not it had to change; false means
// there were no text properties to work on.
bool ActiveTitlerObject::SetFontUnderlined(bool underlined)
{
    return ChangeTextProperty(
        GSTextProperties::Instance(), underlined, &GSTextProperties::GetIsUnderline, &GSTextProperties::SetUnderline);
}

}  // namespace KVR::DOM
