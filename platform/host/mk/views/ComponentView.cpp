/*
 * Shows one component of a chain: its display name, its id number and its parameters. The view
 * holds the component's entry id and looks it up on each call, so a removed component gives an
 * empty name, 0 and no parameters.
 */
#include "mk/IComponentParam.h"
#include "mk/IComponent.h"
#include "mk/views/ModelView.h"
#include "mk/views/Views.h"

namespace host::views {
namespace {

class ComponentView : public CountedView<MK::IComponent> {
public:
    using CountedView::CountedView;

    kelcore::UTF16String GetDisplayName() const override
    {
        model::Component const* const component = Find();
        return component ? component->displayName : kelcore::UTF16String();
    }
    std::uint32_t GetID() const override
    {
        model::Component const* const component = Find();
        return component ? component->componentId : 0;
    }
    void GetParams(MK::ComponentParamList& params) const override
    {
        model::Component const* const component = Find();
        if (!component)
            return;
        // Each parameter view gets the component's entry plus its position, which is how it finds
        // its parameter again. The views are appended; what the caller's list already holds stays.
        for (std::size_t i = 0; i < component->params.size(); ++i)
            params.push_back(ViewOfComponentParam(Entry(), i));
    }

private:
    model::Component const* Find() const { return Model().FindComponent(Entry()); }
};

}  // namespace

MK::IComponentRef ViewOfComponent(EntryId component)
{
    return MK::IComponentRef(new ComponentView(component));
}

}  // namespace host::views
