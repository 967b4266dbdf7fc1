/*
 * Keeps a path in absolute, folded form and answers questions about it. Relative input gets the
 * working folder in front in setPath, which changePath and getParent also go through. Name,
 * extension and parent come from the text alone, while getAttributes asks the file system.
 */
#include "VlCore/FileSpec.h"
#include <sys/stat.h>
#include <unistd.h>
#include <climits>
#include <vector>

namespace VlCore {

namespace {

std::string workingFolder()
{
    char buf[PATH_MAX];
    return getcwd(buf, sizeof buf) ? std::string(buf) : std::string("/");
}

// Folds ".", ".." and repeated slashes of an absolute path, without touching the file system.
std::string fold(std::string const& path)
{
    // A ".." drops the last part and has no effect at the root: "/a/./b//../c" gives "/a/c" and
    // "/../x" gives "/x".
    std::vector<std::string> parts;
    std::size_t i = 0;
    while (i <= path.size()) {
        std::size_t j = path.find('/', i);
        if (j == std::string::npos)
            j = path.size();
        std::string part = path.substr(i, j - i);
        if (part == "..") {
            if (!parts.empty())
                parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        i = j + 1;
    }
    std::string out;
    for (auto const& part : parts)
        out += "/" + part;
    return out.empty() ? "/" : out;
}

}  // namespace

void FileSpec::setPath(String const& path)
{
    std::string text = path.encode();
    // An empty path stays empty instead of turning into the working folder.
    if (text.empty()) {
        mPath = String();
        return;
    }
    if (text[0] != '/')
        text = workingFolder() + "/" + text;
    mPath = String(fold(text));
}

String FileSpec::getAbsoluteURI(bool) const
{
    return mPath;
}

String FileSpec::getName() const
{
    auto const& s = mPath.str();
    auto pos = s.rfind(u'/');
    return pos == std::u16string::npos ? mPath : String(s.substr(pos + 1));
}

String FileSpec::getExtension() const
{
    std::u16string name = getName().str();
    auto pos = name.rfind(u'.');
    // A leading dot does not start an extension: ".profile" has none, while "a.tar.gz" gives "gz".
    if (pos == std::u16string::npos || pos == 0)
        return String();
    return String(name.substr(pos + 1));
}

FileSpec FileSpec::getParent() const
{
    FileSpec parent(*this);
    // "/a/b.txt" becomes "/a/b.txt/.." and folds to "/a"; the root is its own parent.
    parent.changePath(String(".."));
    return parent;
}

int FileSpec::changePath(String const& relative)
{
    std::string rel = relative.encode();
    if (!rel.empty() && rel[0] == '/')
        setPath(relative);
    else
        setPath(String(mPath.encode() + "/" + rel));
    return 0;
}

std::uint32_t FileSpec::getAttributes() const
{
    if (mPath.empty())
        return 0;
    std::string path = mPath.encode();
    struct stat st {};
    // stat follows symbolic links, so a link to a folder counts as a folder and a dangling link as
    // absent.
    if (stat(path.c_str(), &st) != 0)
        return 0;
    std::uint32_t attrs = kExists;
    if (S_ISDIR(st.st_mode))
        attrs |= kFolder;
    String name = getName();
    if (!name.empty() && name[0] == u'.')
        attrs |= kHidden;
    if (access(path.c_str(), W_OK) != 0)
        attrs |= kReadOnly;
    return attrs;
}

}  // namespace VlCore
