/*
 * Takes a script's template path through to the active sequence: the call is logged, the file is
 * read and the title goes to host::Titles::Add, whose answer is returned.
 */
#include "nql/TitleTemplates.h"

#include "app/Titles.h"
#include "base/HostLog.h"
#include "kelcore/utility/StringConversion.h"
#include "model/ProjectFile.h"

namespace NQL {

bool ApplyTitleTemplate(kelcore::UTF16String const& path)
{
    std::string const file = kelcore::utility::UTF16toStdString(path);
    host::HostLog::Instance().Record("NQL::ApplyTitleTemplate", {file});
    // A NUL inside the string would cut the path short in a C file call and open another file.
    if (file.empty() || file.find('\0') != std::string::npos)
        return false;
    try {
        return host::Titles::Add(host::model::ProjectFile::ReadTitleTemplate(file));
    } catch (host::model::ProjectFileError const&) {
        return false;  // the caller's failure tells the script
    }
}

}  // namespace NQL
