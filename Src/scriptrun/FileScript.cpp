#include "FileScript.h"

#include <cstdio>
#include <string>

#include "ScriptFactories.h"
#include "ScriptResults.h"
#include "kelcore/utility/ReplaceInString.h"
#include "kelcore/utility/StringConversion.h"
#include "yrl/PathUtils.h"

namespace VN {
namespace {

// Reads bytes up to the first NUL or the end. False when the file cannot be opened or a read
// fails: a script that could not be read must not run as an empty one.
bool ReadUpToNul(std::string const& path, std::string& bytes)
{
    std::FILE* const file = std::fopen(path.c_str(), "r");
    if (!file)
        return false;
    int c;
    while ((c = std::getc(file)) != EOF && c != 0)
        bytes.push_back(static_cast<char>(c));
    bool const failed = c == EOF && std::ferror(file) != 0;
    std::fclose(file);
    return !failed;
}

}  // namespace

FileScript::FileScript(
    kelcore::UTF16String const& path, kelcore::utility::CoercedVector<kelcore::UTF16String> const& arguments)
    : mPath(path), mArguments(arguments)
{
}

kelcore::Result FileScript::GetScriptContents(kelcore::UTF16String& text) const
{
    std::string const path = kelcore::utility::UTF16toStdString(mPath);
    if (!YRL::PathUtils::ExistsOnDisk(kelcore::utility::UTF8to16(path), false))
        return kResult_ScriptFileMissing;
    std::string bytes;
    if (!ReadUpToNul(path, bytes))
        return kResult_ScriptFileMissing;
    kelcore::UTF16String contents = kelcore::utility::UTF8to16(bytes);
    if (!mArguments.empty())
        contents = kelcore::utility::ReplaceInString(contents, mArguments);
    text = std::move(contents);
    return kResult_Success;
}

ScriptObject CreateFileScriptObject(
    kelcore::UTF16String const& path, kelcore::utility::CoercedVector<kelcore::UTF16String> const& arguments)
{
    return ScriptObject(new FileScript(path, arguments));
}

ScriptObject CreateFileScriptObject(
    std::string const& path, kelcore::utility::CoercedVector<kelcore::UTF16String> const& arguments)
{
    return CreateFileScriptObject(kelcore::utility::UTF8to16(path), arguments);
}

}  // namespace VN
