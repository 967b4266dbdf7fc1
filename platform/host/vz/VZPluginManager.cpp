/*
 * Presents the model's content-analysis filters as plug-in modules. GetVZPluginManager gives the
 * manager, which lists one module for each filter. A module keeps only its position and reads
 * names, groups and texts from the model when asked, so it follows later changes.
 */
#include "vz/VZPluginManager.h"

#include <boost/make_shared.hpp>

#include "mk/views/ModelView.h"
#include "model/HostModel.h"

namespace VZ {
namespace {

using host::model::HostModel;

// One installed filter (the index is its position).
class FilterModule : public host::views::CountedView<IVZFilterModule> {
public:
    explicit FilterModule(std::size_t index) : CountedView(host::model::kNoEntry, index) {}
    kelcore::UTF16String GetName() const override
    {
        auto const& filters = HostModel::Instance().Analysis().filters;
        // The list may have shrunk since this module was made; a position past its end gives an
        // empty name.
        return Index() < filters.size() ? filters[Index()] : kelcore::UTF16String();
    }
    boost::shared_ptr<TagGroups const> GetTagGroups() const override
    {
        auto groups = boost::make_shared<TagGroups>();
        auto const& all = HostModel::Instance().Analysis().tagGroups;
        // Groups are keyed by filter name, so filters with equal names share them.
        auto const found = all.find(GetName());
        if (found != all.end())
            for (auto const& ids : found->second) {
                // One inner list for each group, kept even when empty: ids {3, 5} and {7} become
                // two groups of two entries and one.
                groups->emplace_back();
                for (std::int32_t id : ids)
                    groups->back().push_back(TagEntry {id});
            }
        // Never null: a filter without groups gives an empty list.
        return groups;
    }
    kelcore::UTF16String GetTagText(std::int32_t tagId) const override
    {
        // Texts are looked up by id alone, so a module also answers for tags outside its own
        // groups.
        auto const& texts = HostModel::Instance().Analysis().tagTexts;
        auto const found = texts.find(tagId);
        return found == texts.end() ? kelcore::UTF16String() : found->second;
    }
};

class PluginManager : public host::views::CountedView<IVZPluginManager> {
public:
    PluginManager() : CountedView(host::model::kNoEntry) {}
    void GetFilterModules(std::vector<IVZFilterModuleRef>& modules) const override
    {
        // Entries already in the caller's vector are kept, so reusing one without clearing it
        // lists the filters twice.
        std::size_t const count = HostModel::Instance().Analysis().filters.size();
        for (std::size_t i = 0; i < count; ++i)
            modules.push_back(IVZFilterModuleRef(new FilterModule(i)));
    }
};

}  // namespace

kelcore::classref::InterfaceRef<IVZPluginManager> GetVZPluginManager()
{
    if (!HostModel::Instance().Analysis().available)
        return {};
    return kelcore::classref::InterfaceRef<IVZPluginManager>(new PluginManager);
}

}  // namespace VZ
