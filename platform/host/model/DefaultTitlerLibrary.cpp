/*
 * Fills a titler library with a small fixed set of fonts, text styles and animation names. Each
 * call builds a new library, so a caller can change its own. Styles point to fonts by family and
 * style name, so the two lists have to agree.
 */
#include "model/TitlerState.h"

namespace host::model {
namespace {

// The two flags after each name are bold and italic, in that order.
std::vector<FontStyle> FourStyles()
{
    return {{u"Regular", false, false}, {u"Bold", true, false}, {u"Italic", false, true}, {u"Bold Italic", true, true}};
}

// Sets the style name and the bold flag from the same argument so that they cannot disagree.
// Properties not set here keep the defaults of TextStyle.
TextStyle Style(std::uint32_t id, kelcore::UTF16String name, kelcore::UTF16String family, double size, bool bold)
{
    TextStyle style;
    style.id = id;
    style.name = std::move(name);
    style.properties.fontFamily = std::move(family);
    style.properties.fontStyle = bold ? u"Bold" : u"Regular";
    style.properties.bold = bold;
    style.properties.size = size;
    return style;
}

}  // namespace

TitlerLibrary DefaultTitlerLibrary()
{
    TitlerLibrary library;
    // Families differ in the styles they have: Mono has only Regular and Script only Italic.
    // Style() can name only Regular or Bold, so a bold style in Mono, or any style in Script,
    // would name a font style missing from this list.
    library.fonts = {{u"Sans", FourStyles()}, {u"Serif", FourStyles()}, {u"Mono", {{u"Regular", false, false}}},
        {u"Script", {{u"Italic", false, true}}}};
    // The ids are written by hand and must stay distinct. The families used, Sans and Serif, both
    // have Regular and Bold above.
    library.styles = {Style(1, u"Plain", u"Sans", 48.0, false), Style(2, u"Headline", u"Serif", 72.0, true),
        Style(3, u"Caption", u"Sans", 24.0, false)};
    library.animations = {u"Fade In", u"Typewriter", u"Slide Up"};
    return library;
}

}  // namespace host::model
