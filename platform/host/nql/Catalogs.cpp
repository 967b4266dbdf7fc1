/*
 * Keeps one media catalogue per name and swaps them in and out of the host model, which holds the
 * current one. Both calls log the name and refuse an empty one, then save the live catalogue under
 * the old name before they install another. The map and the current name are shared by both calls.
 */
#include "nql/Catalogs.h"

#include <map>

#include "base/HostLog.h"
#include "kelcore/utility/StringConversion.h"
#include "model/HostModel.h"

namespace NQL {
namespace {

using host::model::HostModel;
using host::model::MediaCatalogue;

// The catalogues opened in this run, by name, with what they held when the host left them.
std::map<kelcore::UTF16String, MediaCatalogue>& Known()
{
    static auto* known = new std::map<kelcore::UTF16String, MediaCatalogue>;
    return *known;
}

kelcore::UTF16String& Current()
{
    static auto* current = new kelcore::UTF16String;
    return *current;
}

void Leave()
{
    if (!Current().empty())
        Known()[Current()] = HostModel::Instance().Catalogue();
}

}  // namespace

std::int32_t OpenCatalog(kelcore::UTF16String const& name)
{
    host::HostLog::Instance().Record("NQL::OpenCatalog", {kelcore::utility::UTF16toStdString(name)});
    if (name.empty())
        return kCatalogBadName;
    Leave();
    MediaCatalogue catalogue;
    catalogue.available = true;
    // Opening a known name again empties it, even when it is the current one that Leave has just
    // saved.
    Known()[name] = catalogue;
    Current() = name;
    HostModel::Instance().SetCatalogue(catalogue);
    return kCatalogOK;
}

std::int32_t ChangeCatalog(kelcore::UTF16String const& name)
{
    host::HostLog::Instance().Record("NQL::ChangeCatalog", {kelcore::utility::UTF16toStdString(name)});
    if (name.empty())
        return kCatalogBadName;
    auto const found = Known().find(name);
    if (found == Known().end())
        return kCatalogNotFound;
    // If the name is already current, this refreshes the entry that found points to, so the live
    // contents go back in rather than an older copy.
    Leave();
    Current() = name;
    HostModel::Instance().SetCatalogue(found->second);
    return kCatalogOK;
}

}  // namespace NQL
