/*
 * Answers font queries from the font list in the TitlerHost library, which is read again at every
 * call; nothing is cached here. The name lists keep the library's order, so a position in a
 * returned list is the index to pass to the other methods. Such an index holds only as long as the
 * library's list is unchanged.
 */
#include "glyphsmith/GSFontManager.h"

#include <algorithm>

#include "base/HostLog.h"
#include "glyphsmith/TitlerHost.h"
#include "kelcore/utility/StringConversion.h"

namespace Glyphsmith {
namespace {

using host::model::FontFamily;
using host::model::FontStyle;
using kelcore::utility::UTF16ToWchar;

// With three families, indexes 0 to 2 give a pointer, while -1 and 3 give null. The pointer leads
// into the library's vector, so use it at once and do not store it.
FontFamily const* FamilyAt(int index)
{
    std::vector<FontFamily> const& fonts = host::TitlerHost::Instance().Library().fonts;
    return index >= 0 && static_cast<std::size_t>(index) < fonts.size() ? &fonts[static_cast<std::size_t>(index)]
                                                                        : nullptr;
}

std::string Utf8(std::wstring const& text)
{
    return kelcore::utility::UTF16toStdString(kelcore::utility::WcharToUTF16(text));
}

// Leaves both match flags false, since it does not know what was asked for; callers set them
// afterwards.
GSFontAttributesInfo Describe(FontFamily const& family, FontStyle const& style)
{
    GSFontAttributesInfo info;
    info.mFamilyName = UTF16ToWchar(family.name);
    info.mStyleName = UTF16ToWchar(style.name);
    info.mBold = style.bold;
    info.mItalic = style.italic;
    return info;
}

}  // namespace

std::shared_ptr<GSFontManager> GSFontManager::Instance()
{
    // One manager is made at the first call and kept for the process. The library's flag is tested
    // at every call, so the result can change between empty and this same object.
    static std::shared_ptr<GSFontManager> const manager = std::make_shared<GSFontManager>();
    return host::TitlerHost::Instance().Library().hasFontManager ? manager : nullptr;
}

std::vector<std::wstring> GSFontManager::GetFontFamilyNameList() const
{
    std::vector<std::wstring> names;
    for (FontFamily const& family : host::TitlerHost::Instance().Library().fonts)
        names.push_back(UTF16ToWchar(family.name));
    return names;
}

std::vector<std::wstring> GSFontManager::GetFontStyleNameList(int familyIndex) const
{
    std::vector<std::wstring> names;
    if (FontFamily const* const family = FamilyAt(familyIndex))
        for (FontStyle const& style : family->styles)
            names.push_back(UTF16ToWchar(style.name));
    return names;
}

void GSFontManager::MatchFontWithinFamily(
    GSFontAttributesInfo& output, GSFontAttributesInfo const& wanted, int familyIndex) const
{
    host::HostLog::Instance().Record("Glyphsmith::GSFontManager::MatchFontWithinFamily",
        {Utf8(wanted.mStyleName), wanted.mBold ? "bold" : "not bold", wanted.mItalic ? "italic" : "not italic",
            std::to_string(familyIndex)});
    FontFamily const* const family = FamilyAt(familyIndex);
    if (!family || family->styles.empty())
        return;
    std::vector<FontStyle> const& styles = family->styles;
    // The name must be equal character for character, including case.
    auto found = std::find_if(styles.begin(), styles.end(),
        [&wanted](FontStyle const& style) { return UTF16ToWchar(style.name) == wanted.mStyleName; });
    // Wanting "Heavy", bold and not italic, from Regular, Bold and Bold Italic fails by name and
    // lands here on Bold, the first style with both flags equal.
    if (found == styles.end())
        found = std::find_if(styles.begin(), styles.end(),
            [&wanted](FontStyle const& style) { return style.bold == wanted.mBold && style.italic == wanted.mItalic; });
    // The list was found not empty above, so begin() is a real style.
    if (found == styles.end())
        found = styles.begin();
    output = Describe(*family, *found);
    // Compared even after a match by name: a bold style found by name while mBold is false gives
    // mBoldMatch false. wanted is read after output is written, so the two must be different
    // objects.
    output.mBoldMatch = found->bold == wanted.mBold;
    output.mItalicMatch = found->italic == wanted.mItalic;
}

bool GSFontManager::GetFontFromSelection(int familyIndex, int styleIndex, GSFontAttributesInfo& output) const
{
    host::HostLog::Instance().Record(
        "Glyphsmith::GSFontManager::GetFontFromSelection", {std::to_string(familyIndex), std::to_string(styleIndex)});
    FontFamily const* const family = FamilyAt(familyIndex);
    if (!family || styleIndex < 0 || static_cast<std::size_t>(styleIndex) >= family->styles.size())
        return false;
    FontStyle const& style = family->styles[static_cast<std::size_t>(styleIndex)];
    output = Describe(*family, style);
    // The caller picked this exact style, so there is no wish it could differ from.
    output.mBoldMatch = true;
    output.mItalicMatch = true;
    return true;
}

}  // namespace Glyphsmith
