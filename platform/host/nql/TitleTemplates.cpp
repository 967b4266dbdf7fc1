#include "nql/TitleTemplates.h"

#include <filesystem>
#include <system_error>

#include "base/HostLog.h"
#include "kelcore/utility/StringConversion.h"

namespace NQL {

bool ApplyTitleTemplate(kelcore::UTF16String const& path)
{
    std::string const file = kelcore::utility::UTF16toStdString(path);
    host::HostLog::Instance().Record("NQL::ApplyTitleTemplate", {file});
    std::error_code error;
    return !file.empty() && std::filesystem::is_regular_file(file, error);
}

}  // namespace NQL
