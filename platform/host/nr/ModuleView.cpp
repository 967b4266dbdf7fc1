/*
 * Presents a module of the model as a media layer object. One class implements the interfaces of
 * effects and transitions alike, and Supports narrows them to those that fit the module's kind. A
 * view holds just the entry ID and looks the module up at each question, so it follows the model
 * and copes with a module that is no longer found.
 */
#include "mk/views/ModelView.h"
#include "nr/IAudioFilterModule.h"
#include "nr/IAudioTransitionModule.h"
#include "nr/IFilterModule.h"
#include "nr/ITransitionModule.h"
#include "nr/IVideoTransitionModule.h"
#include "nr/ModuleViews.h"

namespace host::views {
namespace {

using model::ModuleKind;

class ModuleView : public CountedView<NR::IFilterModule, NR::IAudioFilterModule, NR::IVideoTransitionModule,
                       NR::IAudioTransitionModule, NR::ITransitionModule> {
public:
    using CountedView::CountedView;

    kelcore::UTF16String GetDisplayName() const override
    {
        model::EffectModule const* const module = Find();
        return module ? module->name : kelcore::UTF16String();
    }
    std::uint64_t GetModuleID() const override { return Entry(); }
    bool SupportsChannelType(NF::AudioChannelType channelType) const override
    {
        // Without a module no channel type is supported, the same answer as for a module whose
        // list is empty.
        model::EffectModule const* const module = Find();
        if (!module)
            return false;
        for (std::int32_t supported : module->channelTypes)
            if (supported == channelType)
                return true;
        return false;
    }

protected:
    bool Supports(kelcore::classref::InterfaceID const& id) const override
    {
        model::EffectModule const* const module = Find();
        if (!module)
            return false;
        // An audio filter passes this test and the next, while a video filter passes this one
        // alone.
        if (id == NR::IFilterModule::kInterfaceID)
            return module->kind == ModuleKind::kVideoFilter || module->kind == ModuleKind::kAudioFilter;
        if (id == NR::IAudioFilterModule::kInterfaceID)
            return module->kind == ModuleKind::kAudioFilter;
        if (id == NR::IVideoTransitionModule::kInterfaceID)
            return module->kind == ModuleKind::kVideoTransition;
        if (id == NR::ITransitionModule::kInterfaceID)
            return module->kind == ModuleKind::kVideoTransition || module->kind == ModuleKind::kAudioTransition;
        // Reached for IAudioTransitionModule, the last of the class's interfaces; any other ID
        // that gets here receives the same answer.
        return module->kind == ModuleKind::kAudioTransition;
    }

private:
    model::EffectModule const* Find() const { return Model().FindModule(Entry()); }
};

}  // namespace

kelcore::classref::InterfaceRef<kelcore::classref::Unknown> ViewOfModule(model::EntryId module)
{
    ModuleView* const view = new ModuleView(module);
    // The class inherits Unknown once through each interface, so a direct conversion would be
    // ambiguous; GetUnknown settles which one is used.
    return kelcore::classref::InterfaceRef<kelcore::classref::Unknown>(view->GetUnknown());
}

}  // namespace host::views
