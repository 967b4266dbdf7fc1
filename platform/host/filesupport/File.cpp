/*
 * Reads files and resolves paths on the host. Exists, ReadAllBytes and FullPath first turn the
 * stored UTF-16 path into a narrow string with NativePath, so an unusable path is caught before
 * any system call. No handle outlives a call, so each answer reflects the disk at that moment.
 */
#include "filesupport/File.h"

#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <system_error>
#include <utility>

#include "kelcore/utility/StringConversion.h"

namespace kelcore::filesupport {
namespace {

bool NativePath(UTF16String const& path, std::string& out)
{
    // A C string ends at its first NUL, so without this test a path with one inside would silently
    // name a shorter path.
    if (path.empty() || path.find(u'\0') != UTF16String::npos)
        return false;
    out = utility::UTF16toStdString(path);
    return true;
}

}  // namespace

File::File(UTF16String path) : mPath(std::move(path)) {}

bool File::Exists() const
{
    std::string native;
    struct stat info;
    return NativePath(mPath, native) && ::stat(native.c_str(), &info) == 0 && !S_ISDIR(info.st_mode);
}

bool File::ReadAllBytes(std::string& bytes) const
{
    std::string native;
    if (!NativePath(mPath, native))
        return false;
    std::FILE* const file = std::fopen(native.c_str(), "rb");
    if (!file)
        return false;
    std::string read;
    char block[8192];
    std::size_t got;
    while ((got = std::fread(block, 1, sizeof block, file)) > 0)
        read.append(block, got);
    // fread returns 0 both at the end and on an error, and only ferror tells them apart; it must
    // be asked before fclose.
    bool const failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed)
        return false;
    bytes = std::move(read);
    return true;
}

UTF16String File::FullPath() const
{
    std::string native;
    if (!NativePath(mPath, native))
        return mPath;
    std::error_code error;
    // weakly_canonical resolves the part of the path that exists and tidies the rest by text, so a
    // missing file still gets a full path.
    std::filesystem::path const full
        = std::filesystem::weakly_canonical(std::filesystem::absolute(native, error), error);
    return error ? mPath : utility::UTF8to16(full.string());
}

namespace commondirs {

File MainExecutableFile()
{
    std::error_code error;
    std::filesystem::path const executable = std::filesystem::read_symlink("/proc/self/exe", error);
    return File(error ? UTF16String() : utility::UTF8to16(executable.string()));
}

}  // namespace commondirs

}  // namespace kelcore::filesupport
