/*
 * Carries out the font, text style and animation calls of ActiveTitlerObject, with the lists and
 * lookups they share. A font change reads the title's current font, has the font manager find a
 * font for the request, and writes the result back through StoreFont, which saves and announces
 * it. A text style goes from its name to an id and then to the style manager. The managers are
 * fetched anew in each call, and a missing one gives false, an empty list or a not-found value.
 */
#include <memory>
#include <string>

#include "DOM/component/ActiveTitlerObject.h"
#include "DOM/component/TitlerChange.h"
#include "glyphsmith/GSFontManager.h"
#include "glyphsmith/GSStyleManager.h"
#include "glyphsmith/GSTextProperties.h"
#include "glyphsmith/TitlerFunctions.h"
#include "kelcore/messaging/Station.h"
#include "kelcore/utility/StringConversion.h"
#include "lt/TitlerMessages.h"
#include "mk/IMasterClip.h"
#include "nql/SaveStyleMessage.h"

namespace KVR::DOM {

namespace {

using Glyphsmith::GSFontAttributesInfo;
using Glyphsmith::GSFontManager;
using Glyphsmith::GSStyleManager;
using Glyphsmith::GSTextProperties;
using kelcore::utility::WcharToUTF16;

// The families of the font manager, in its order; none without one.
std::vector<kelcore::UTF16String> FontFamilyNames()
{
    std::vector<kelcore::UTF16String> names;
    if (std::shared_ptr<GSFontManager> const fonts = GSFontManager::Instance())
        for (std::wstring const& name : fonts->GetFontFamilyNameList())
            names.push_back(WcharToUTF16(name));
    return names;
}

// The style that bold and italic ask for.
std::wstring StyleNameFor(bool bold, bool italic)
{
    if (bold)
        return italic ? L"Bold Italic" : L"Bold";
    return italic ? L"Italic" : L"Regular";
}

// The current font of the title, as the text properties have it.
GSFontAttributesInfo CurrentFont(GSTextProperties& properties)
{
    // The properties are read before the font is taken from them, so that a request starts from
    // the title's present font and not from an earlier read.
    GSFontAttributesInfo current;
    properties.ReadTextProperties();
    properties.GetFontInfo(current);
    return current;
}

// The announcement comes last, so that whoever reacts to it finds the new font already set and
// saved.
void StoreFont(GSTextProperties& properties, GSFontAttributesInfo const& font)
{
    properties.SetFontInfo(font);
    properties.SaveTextProperties();
    TellTextAndStyleChanged();
}

// What bold and italic change: the flag they set and the match flag that must come back.
using FontFlag = bool GSFontAttributesInfo::*;

// Bold or italic within the current family: stored only when the match found a font with the
// flag as wanted.
bool ChangeFontFlag(bool wanted, FontFlag flag, FontFlag matched)
{
    std::shared_ptr<GSTextProperties> const properties = GSTextProperties::Instance();
    std::shared_ptr<GSFontManager> const fonts = GSFontManager::Instance();
    if (!properties || !fonts)
        return false;
    GSFontAttributesInfo request = CurrentFont(*properties);
    // The match below wants a family index, not a name, so a title whose family is not in the font
    // manager's list cannot be changed here.
    int const family = ActiveTitlerObject::GetFontFamilyIndex(WcharToUTF16(request.mFamilyName));
    if (family == ActiveTitlerObject::kNotFound)
        return false;
    // The flag is set before the style name is built, because the name depends on both flags:
    // turning bold off on a bold italic font asks for "Italic", not "Regular".
    request.*flag = wanted;
    // This name was read from the old font and would contradict the new style name.
    request.mSecondName.clear();
    request.mStyleName = StyleNameFor(request.mBold, request.mItalic);
    GSFontAttributesInfo found;
    fonts->MatchFontWithinFamily(found, request, family);
    // Nothing has been written up to here, so a refused match leaves the title's font untouched.
    if (!(found.*matched))
        return false;
    StoreFont(*properties, found);
    return true;
}

}  // namespace

bool ActiveTitlerObject::SetFontBold(bool bold)
{
    return ChangeFontFlag(bold, &GSFontAttributesInfo::mBold, &GSFontAttributesInfo::mBoldMatch);
}

bool ActiveTitlerObject::SetFontItalic(bool italic)
{
    return ChangeFontFlag(italic, &GSFontAttributesInfo::mItalic, &GSFontAttributesInfo::mItalicMatch);
}

// Changes the family and keeps the style name and flags of the current font as the wish to be
// matched. An unknown family gives false before the title is read.
bool ActiveTitlerObject::SetFontName(kelcore::UTF16String const& family)
{
    std::shared_ptr<GSTextProperties> const properties = GSTextProperties::Instance();
    std::shared_ptr<GSFontManager> const fonts = GSFontManager::Instance();
    int const familyIndex = GetFontFamilyIndex(family);
    if (!properties || familyIndex < 0 || !fonts)
        return false;
    // The current style, looked for in the new family.
    GSFontAttributesInfo request = CurrentFont(*properties);
    // Both names still describe the old font; from here familyIndex alone says which family to
    // search.
    request.mSecondName.clear();
    request.mFamilyName.clear();
    GSFontAttributesInfo found;
    fonts->MatchFontWithinFamily(found, request, familyIndex);
    // A family without a font to give leaves the title's font as it is.
    if (found.mFamilyName.empty())
        return false;
    StoreFont(*properties, found);
    return true;
}

// Looks for the style only within the title's current family, so a style that another family has
// gives false.
bool ActiveTitlerObject::SetFontStyle(kelcore::UTF16String const& style)
{
    std::shared_ptr<GSTextProperties> const properties = GSTextProperties::Instance();
    std::shared_ptr<GSFontManager> const fonts = GSFontManager::Instance();
    if (!properties || !fonts)
        return false;
    GSFontAttributesInfo const current = CurrentFont(*properties);
    int const familyIndex = GetFontFamilyIndex(WcharToUTF16(current.mFamilyName));
    if (familyIndex == kNotFound)
        return false;
    int const styleIndex = GetFontStyleIndex(familyIndex, style);
    if (styleIndex == kNotFound)
        return false;
    GSFontAttributesInfo found;
    // Even with both indexes found the manager may refuse the selection; the title is then left
    // alone.
    if (!fonts->GetFontFromSelection(familyIndex, styleIndex, found))
        return false;
    StoreFont(*properties, found);
    return true;
}

// Applies a saved style to the active title and tells the title activation station about it. An
// unknown style name or a missing title gives false, with nothing applied or sent.
bool ActiveTitlerObject::SetTextStyle(kelcore::UTF16String const& style)
{
    std::shared_ptr<GSStyleManager> const styles = GSStyleManager::Instance();
    if (!styles)
        return false;
    std::uint32_t const id = GetTextStyleIdByName(style);
    if (id == kNoStyle)
        return false;
    // Without a title there is nothing to give the style to, and no clip name to tell.
    MK::IMasterClipRef const clip = Glyphsmith::GetMasterClipFromTitler();
    if (!clip)
        return false;
    // The style is applied before the message goes out. The message carries the name of the
    // title's clip, not the name of the style.
    styles->ApplyStyleToTitle(id, true, false, false);
    LT::TitlerStyleClickedMessage clicked;
    clicked.mText = clip->GetName();
    kelcore::messaging::BroadcastMessage(LT::kStation_TitleActivation, clicked);
    return true;
}

// True means that the request was handed over; it does not tell whether the preset was found.
bool ActiveTitlerObject::SetTextAnimation(kelcore::UTF16String const& preset)
{
    Glyphsmith::ApplyPresetAnimation(preset);
    return true;
}

// Only broadcasts the request, so true does not tell whether a style was saved.
bool ActiveTitlerObject::SaveStyleByDefaultName()
{
    kelcore::messaging::BroadcastMessage(LT::kStation_TitleActivation, NQL::SaveStyleMessage());
    return true;
}

std::vector<kelcore::UTF16String> ActiveTitlerObject::GetFontList() const
{
    return FontFamilyNames();
}

// The names come in the order of the style ids, and a name that two styles share appears twice.
std::vector<kelcore::UTF16String> ActiveTitlerObject::GetTextStyleList() const
{
    std::vector<kelcore::UTF16String> names;
    if (std::shared_ptr<GSStyleManager> const styles = GSStyleManager::Instance())
        for (std::uint32_t const id : styles->GetStyleIdList())
            names.push_back(styles->GetMasterClipForStyleId(id)->GetName());
    return names;
}

// Builds the family list anew for each lookup, so the index fits the list as it is now and should
// not be kept for later calls. Without a font manager the list is empty and the answer is
// kNotFound.
int ActiveTitlerObject::GetFontFamilyIndex(kelcore::UTF16String const& family)
{
    std::vector<kelcore::UTF16String> const names = FontFamilyNames();
    for (std::size_t index = 0; index < names.size(); ++index)
        if (names[index] == family)
            return static_cast<int>(index);
    return kNotFound;
}

// The index counts within the given family only and means nothing for another one.
int ActiveTitlerObject::GetFontStyleIndex(int familyIndex, kelcore::UTF16String const& style)
{
    std::shared_ptr<GSFontManager> const fonts = GSFontManager::Instance();
    if (!fonts)
        return kNotFound;
    std::vector<std::wstring> const names = fonts->GetFontStyleNameList(familyIndex);
    for (std::size_t index = 0; index < names.size(); ++index)
        if (WcharToUTF16(names[index]) == style)
            return static_cast<int>(index);
    return kNotFound;
}

// When two styles share a name, the first id in the list wins and the later one cannot be reached
// by name.
std::uint32_t ActiveTitlerObject::GetTextStyleIdByName(kelcore::UTF16String const& style)
{
    std::shared_ptr<GSStyleManager> const styles = GSStyleManager::Instance();
    if (!styles)
        return kNoStyle;
    for (std::uint32_t const id : styles->GetStyleIdList())
        if (styles->GetMasterClipForStyleId(id)->GetName() == style)
            return id;
    return kNoStyle;
}

}  // namespace KVR::DOM
