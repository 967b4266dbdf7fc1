/*
 * Looks up text styles by id in the TitlerHost library and copies a chosen one into the title
 * being edited. Callers take ids from GetStyleIdList and hand them back for a clip or for
 * applying. Each use searches the library again, so an id whose style has gone is refused.
 */
#include "glyphsmith/GSStyleManager.h"

#include <algorithm>

#include "base/HostLog.h"
#include "glyphsmith/StyleClip.h"
#include "glyphsmith/TitlerHost.h"
#include "mk/IMasterClip.h"

namespace Glyphsmith {
namespace {

// If two styles share an id, the first in the library wins. The pointer leads into the library's
// vector and is meant for immediate use.
host::model::TextStyle const* FindStyle(std::uint32_t id)
{
    std::vector<host::model::TextStyle> const& styles = host::TitlerHost::Instance().Library().styles;
    auto const found = std::find_if(
        styles.begin(), styles.end(), [id](host::model::TextStyle const& style) { return style.id == id; });
    return found == styles.end() ? nullptr : &*found;
}

}  // namespace

std::shared_ptr<GSStyleManager> GSStyleManager::Instance()
{
    static std::shared_ptr<GSStyleManager> const manager = std::make_shared<GSStyleManager>();
    return host::TitlerHost::Instance().Library().hasStyleManager ? manager : nullptr;
}

std::vector<std::uint32_t> GSStyleManager::GetStyleIdList() const
{
    std::vector<std::uint32_t> ids;
    for (host::model::TextStyle const& style : host::TitlerHost::Instance().Library().styles)
        ids.push_back(style.id);
    return ids;
}

MK::IMasterClipRef GSStyleManager::GetMasterClipForStyleId(std::uint32_t id) const
{
    return FindStyle(id) ? ClipOfStyle(id) : MK::IMasterClipRef();
}

bool GSStyleManager::ApplyStyleToTitle(std::uint32_t id, bool wholeTitle, bool keepSize, bool keepColor)
{
    host::HostLog::Instance().Record("Glyphsmith::GSStyleManager::ApplyStyleToTitle",
        {std::to_string(id), wholeTitle ? "whole title" : "selection", keepSize ? "keep size" : "style size",
            keepColor ? "keep color" : "style color"});
    host::model::TextStyle const* const style = FindStyle(id);
    host::model::TitlerSession* const session = host::TitlerHost::Instance().EditSession();
    if (!style || !session)
        return false;
    // The assignment below replaces the whole property record, so what must survive is copied out
    // first. With a title of size 48 and a style of size 72, keepSize ends at 48, otherwise 72.
    kelcore::UTF16String const animation = session->properties.animation;
    double const size = session->properties.size;
    session->properties = style->properties;
    session->properties.animation = animation;
    if (keepSize)
        session->properties.size = size;
    session->pendingEdit = true;
    return true;
}

}  // namespace Glyphsmith
