/*
 * Wraps a C stream for reading lines or whole files and for writing text. A successful open must
 * come first, since the reading and writing calls report failure without a stream.
 */
#include "VlCore/File.h"
#include <cerrno>
#include <string>

namespace VlCore {

int File::open(char const* mode)
{
    close();
    std::string path = mSpec.getPath().encode();
    mFile = path.empty() ? nullptr : std::fopen(path.c_str(), mode ? mode : "r");
    // Falls back to 1 when errno is zero, so a failed open never reads as success.
    return mFile ? 0 : (errno ? errno : 1);
}

void File::close()
{
    if (mFile)
        std::fclose(mFile);
    mFile = nullptr;
}

bool File::readLine(String& line)
{
    if (!mFile)
        return false;
    std::string bytes;
    int c;
    bool any = false;
    while ((c = std::fgetc(mFile)) != EOF) {
        any = true;
        if (c == '\n')
            break;
        bytes += char(c);
    }
    // A lone line break sets any, so a blank line returns true with empty text and end of file
    // returns false.
    if (!any)
        return false;
    if (!bytes.empty() && bytes.back() == '\r')
        bytes.pop_back();
    line.decode(bytes.data(), bytes.size());
    return true;
}

int File::readBytes(std::string& bytes)
{
    if (!mFile)
        return 1;
    bytes.clear();
    char buf[8192];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, mFile)) > 0)
        bytes.append(buf, n);
    return std::ferror(mFile) ? 1 : 0;
}

int File::readAll(String& text)
{
    std::string bytes;
    int code = readBytes(bytes);
    if (code == 0)
        text.decode(bytes.data(), bytes.size());
    return code;
}

int File::write(String const& text)
{
    if (!mFile)
        return 1;
    std::string bytes = text.encode();
    return std::fwrite(bytes.data(), 1, bytes.size(), mFile) == bytes.size() ? 0 : 1;
}

}  // namespace VlCore
