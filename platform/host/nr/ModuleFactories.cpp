/*
 * Lists the host's video filters, video transitions and audio transitions through three factories
 * that differ in the module kind they ask for. Each GetModules call goes through EachModule, which
 * walks the current module list of HostModel and wraps each match in a view, so the factories hold
 * no list that could go stale. RegisterModuleFactories makes the classes known to the class
 * registry under their class IDs.
 */
#include "nr/ModuleFactories.h"

#include "kelcore/classref/ClassRegistry.h"
#include "mk/views/ModelView.h"
#include "model/HostModel.h"
#include "nr/IAudioTransitionFactory.h"
#include "nr/IVideoFilterFactory.h"
#include "nr/IVideoTransitionFactory.h"
#include "nr/ModuleViews.h"

namespace NR {
namespace {

using host::model::ModuleKind;

// Calls add with each installed module of the kind, in the host's order.
template <class Add>
void EachModule(ModuleKind kind, Add add)
{
    for (host::model::EffectModule const& module : host::model::HostModel::Instance().Modules().modules)
        if (module.kind == kind)
            add(host::views::ViewOfModule(module.id));
}

class VideoFilterFactory : public host::views::CountedView<IVideoFilterFactory> {
public:
    // The factory stands for no entry of the model, unlike the module views it hands out.
    VideoFilterFactory() : CountedView(host::model::kNoEntry) {}
    // The selector is ignored, so the full list comes back for any value. Modules are appended and
    // what the list already holds stays.
    void GetModules(
        std::uint32_t, std::vector<kelcore::classref::InterfaceRef<kelcore::classref::Unknown>>& modules) override
    {
        EachModule(ModuleKind::kVideoFilter, [&](auto const& module) { modules.push_back(module); });
    }
};

class VideoTransitionFactory : public host::views::CountedView<IVideoTransitionFactory> {
public:
    VideoTransitionFactory() : CountedView(host::model::kNoEntry) {}
    void GetModules(std::vector<IVideoTransitionModuleRef>& modules) override
    {
        EachModule(ModuleKind::kVideoTransition, [&](auto const& module) {
            // ViewOfModule returns a plain Unknown, so the typed reference has to be queried.
            // ModuleView::Supports admits this interface for video transitions, the kind asked for
            // here.
            modules.push_back(kelcore::classref::QueryInterfaceRef<IVideoTransitionModule>(module));
        });
    }
};

class AudioTransitionFactory : public host::views::CountedView<IAudioTransitionFactory> {
public:
    AudioTransitionFactory() : CountedView(host::model::kNoEntry) {}
    void GetModules(std::vector<IAudioTransitionModuleRef>& modules) override
    {
        EachModule(ModuleKind::kAudioTransition, [&](auto const& module) {
            modules.push_back(kelcore::classref::QueryInterfaceRef<IAudioTransitionModule>(module));
        });
    }
};

}  // namespace

void RegisterModuleFactories()
{
    kelcore::classref::RegisterClass(
        kVideoFilterFactoryClassID, [] { return static_cast<IVideoFilterFactory*>(new VideoFilterFactory); });
    kelcore::classref::RegisterClass(kVideoTransitionFactoryClassID,
        [] { return static_cast<IVideoTransitionFactory*>(new VideoTransitionFactory); });
    kelcore::classref::RegisterClass(kAudioTransitionFactoryClassID,
        [] { return static_cast<IAudioTransitionFactory*>(new AudioTransitionFactory); });
}

void UnregisterModuleFactories()
{
    // Takes back the same three class IDs that RegisterModuleFactories registers; a factory added
    // there needs its line here too.
    kelcore::classref::UnregisterClass(kVideoFilterFactoryClassID);
    kelcore::classref::UnregisterClass(kVideoTransitionFactoryClassID);
    kelcore::classref::UnregisterClass(kAudioTransitionFactoryClassID);
}

}  // namespace NR
