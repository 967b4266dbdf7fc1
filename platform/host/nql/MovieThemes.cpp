#include "nql/MovieThemes.h"

#include "app/MovieThemes.h"
#include "base/HostLog.h"
#include "kelcore/utility/StringConversion.h"

namespace NQL {
namespace {

// The options record's order selector that asks for the theme's own order.
constexpr std::int32_t kThemeOrder = 1;

// What the host reads from the record: the two title texts, the music's level and files, speed
// and intensity, the order and whether to render a preview.
host::model::MovieTheme ThemeOf(kelcore::UTF16String const& name, LT::MovieTheme::MovieThemeOptions const& options)
{
    host::model::MovieTheme theme;
    theme.name = name;
    theme.openingTitle = options.mText1;
    theme.closingTitle = options.mText2;
    theme.musicLevel = static_cast<std::uint32_t>(options.mNumber1);
    theme.music = options.mTexts;
    theme.speed = static_cast<std::uint32_t>(options.mNumber3);
    theme.intensity = static_cast<std::uint32_t>(options.mNumber4);
    theme.themeOrder = options.mOrderSelector == kThemeOrder;
    theme.renderPreview = options.mFlag13;
    return theme;
}

}  // namespace

std::int32_t ApplyMovieTheme(kelcore::UTF16String const& theme, LT::MovieTheme::MovieThemeOptions const& options)
{
    host::HostLog::Instance().Record("NQL::ApplyMovieTheme", {kelcore::utility::UTF16toStdString(theme)});
    return host::MovieThemes::Apply(ThemeOf(theme, options)) ? kMovieThemeApplied : kMovieThemeFailed;
}

}  // namespace NQL
