#include "DOM/ScriptFilePath.h"

#include <algorithm>

namespace KVR::DOM {
namespace {

constexpr char16_t kSeparator = u'/';
constexpr char16_t kParentPart[] = u"..";

}  // namespace

bool IsScriptFilePath(kelcore::UTF16String const& path)
{
    return !path.empty() && path.front() == kSeparator && path.find(u'\0') == kelcore::UTF16String::npos;
}

bool HasParentPart(kelcore::UTF16String const& path)
{
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t const end = std::min(path.find(kSeparator, start), path.size());
        if (path.compare(start, end - start, kParentPart) == 0)
            return true;
        start = end + 1;
    }
    return false;
}

}  // namespace KVR::DOM
