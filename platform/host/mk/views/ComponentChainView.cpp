#include "mk/IComponent.h"
#include "mk/IComponentChain.h"
#include "mk/views/ModelView.h"
#include "mk/views/Views.h"

namespace host::views {
namespace {

// The chain of an owner (a clip track item or an audio track); the entry is the owner's.
class ComponentChainView : public CountedView<MK::IComponentChain> {
public:
    using CountedView::CountedView;

    void GetComponents(MK::ComponentList& components) const override
    {
        std::vector<EntryId> const* const chain = Model().ChainOf(Entry());
        if (!chain)
            return;
        for (EntryId id : *chain)
            components.push_back(ViewOfComponent(id));
    }
};

}  // namespace

MK::IComponentChainRef ViewOfComponentChain(EntryId owner)
{
    return MK::IComponentChainRef(new ComponentChainView(owner));
}

}  // namespace host::views
