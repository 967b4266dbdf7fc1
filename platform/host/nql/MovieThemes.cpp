#include "nql/MovieThemes.h"

#include "app/ThemesAndTagging.h"
#include "base/HostLog.h"
#include "kelcore/utility/StringConversion.h"
#include "model/HostModel.h"

namespace NQL {

std::int32_t ApplyMovieTheme(kelcore::UTF16String const& theme, LT::MovieTheme::MovieThemeOptions const& options)
{
    host::HostLog::Instance().Record("NQL::ApplyMovieTheme", {kelcore::utility::UTF16toStdString(theme)});
    host::ThemesAndTagging& state = host::ThemesAndTagging::Instance();
    if (!host::model::HostModel::Instance().Project() || !state.installedThemes.count(theme))
        return kMovieThemeFailed;
    state.appliedThemes.push_back({theme, options});
    return kMovieThemeApplied;
}

}  // namespace NQL
