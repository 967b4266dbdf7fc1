/*
 * Joins relative paths to a base folder with a slash between; absolute paths pass through
 * unchanged.
 */
#include "VlScript/FileDisp.h"

namespace VlScript {

VlCore::String FileDisp::resolve(VlCore::String const& path) const
{
    if (path.empty() || path[0] == u'/' || mBase.empty())
        return path;
    VlCore::String out = mBase;
    if (out[out.length() - 1] != u'/')
        out += u'/';
    out += path;
    return out;
}

}  // namespace VlScript
