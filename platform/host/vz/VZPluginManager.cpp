#include "vz/VZPluginManager.h"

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
        return Index() < filters.size() ? filters[Index()] : kelcore::UTF16String();
    }
};

class PluginManager : public host::views::CountedView<IVZPluginManager> {
public:
    PluginManager() : CountedView(host::model::kNoEntry) {}
    void GetFilterModules(std::vector<IVZFilterModuleRef>& modules) const override
    {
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
