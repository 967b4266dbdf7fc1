/*
 * Finds the host's effects and transitions by display name and lists their names. Each call asks
 * the matching factory again, so no module list is kept between calls. A getter makes a wrapper,
 * searches the modules, attaches the match if there is one, and stores the wrapper in the project
 * object's vector for its kind. The list members run the same queries, so a name they return suits
 * the matching getter, for audio filters with the same channel type.
 */
#include "DOM/project/ProjectObject.h"

#include <cstdint>

#include "kelcore/classref/ClassRegistry.h"
#include "nr/IAudioFilterFactory.h"
#include "nr/IAudioTransitionFactory.h"
#include "nr/IFilterModule.h"
#include "nr/IVideoFilterFactory.h"
#include "nr/IVideoTransitionFactory.h"

namespace KVR::DOM {

namespace {

using kelcore::classref::CreateClassInstanceRef;
using kelcore::classref::InterfaceRef;
using kelcore::classref::QueryInterfaceRef;
using kelcore::classref::Unknown;

// The video filter factory's selector for every module.
constexpr std::uint32_t kAllVideoFilters = 0xFFFFFFFF;
constexpr std::int32_t kAudioListFlags = 0;

using ModuleEntries = std::vector<InterfaceRef<Unknown>>;

// The factory's modules; a factory the host does not have throws the null-interface exception.
ModuleEntries VideoFilterModules()
{
    ModuleEntries modules;
    // The temporary factory reference lives to the end of the statement, which covers the
    // GetModules call; the modules come back through the vector argument.
    CreateClassInstanceRef<NR::IVideoFilterFactory>(NR::kVideoFilterFactoryClassID)
        ->GetModules(kAllVideoFilters, modules);
    return modules;
}

// The channel type is handed on unchecked, so the factory alone decides which modules belong to
// it.
ModuleEntries AudioFilterModules(int channelType)
{
    ModuleEntries modules;
    CreateClassInstanceRef<NR::IAudioFilterFactory>(NR::kAudioFilterFactoryClassID)
        ->GetModules(channelType, kAudioListFlags, modules);
    return modules;
}

// Transition factories fill a vector of typed references, so these entries need no interface
// query, unlike the filters, which arrive as Unknown.
std::vector<NR::IVideoTransitionModuleRef> VideoTransitionModules()
{
    std::vector<NR::IVideoTransitionModuleRef> modules;
    CreateClassInstanceRef<NR::IVideoTransitionFactory>(NR::kVideoTransitionFactoryClassID)->GetModules(modules);
    return modules;
}

std::vector<NR::IAudioTransitionModuleRef> AudioTransitionModules()
{
    std::vector<NR::IAudioTransitionModuleRef> modules;
    CreateClassInstanceRef<NR::IAudioTransitionFactory>(NR::kAudioTransitionFactoryClassID)->GetModules(modules);
    return modules;
}

// An effect entry as a filter module; one that is none throws the null-interface exception when used.
NR::IFilterModuleRef FilterOf(InterfaceRef<Unknown> const& entry)
{
    return NR::IFilterModuleRef(QueryInterfaceRef<NR::IFilterModule>(entry));
}

// The first module whose display name is exactly the name; empty for none.
template <class Module, class Entries, class AsModule>
Module FirstNamed(Entries const& entries, UTF16String const& name, AsModule asModule)
{
    // Entries are converted one at a time up to the match. With the names Blur, Glow, Glow, a
    // search for Glow returns the second entry and never touches the third. An entry that is no
    // filter module makes the search throw only if it stands before the match.
    for (auto const& entry : entries) {
        Module const module = asModule(entry);
        if (module->GetDisplayName() == name)
            return module;
    }
    return Module();
}

// Lets the typed transition entries pass through the same templates as the filters, which need
// FilterOf.
template <class Module>
Module Itself(Module const& module)
{
    return module;
}

// The display names in the factory's order.
template <class Entries, class AsModule>
std::vector<UTF16String> NamesOf(Entries const& entries, AsModule asModule)
{
    std::vector<UTF16String> names;
    names.reserve(entries.size());
    // Every entry is converted here, so a single one that is no filter module makes the whole list
    // throw, although a lookup by name might still succeed. Duplicate names are kept.
    for (auto const& entry : entries)
        names.push_back(asModule(entry)->GetDisplayName());
    return names;
}

}  // namespace

// A handle is made before the factory is asked, so a failing factory releases it unlisted.
ObjectPtr ProjectObject::GetVideoFilterByDisplayName(UTF16String const& name)
{
    boost::intrusive_ptr<VideoEffectObject> const handle(new VideoEffectObject);
    // The module vector is a temporary that is gone once the condition has been evaluated; the
    // returned reference is what holds the match.
    if (NR::IFilterModuleRef const module = FirstNamed<NR::IFilterModuleRef>(VideoFilterModules(), name, FilterOf))
        handle->SetFilter(module);
    // Stored whether or not a module was found: an unknown name gives a handle without a filter,
    // not null. Asking twice for one name stores two separate handles.
    mVideoEffects.push_back(handle);
    return handle;
}

ObjectPtr ProjectObject::GetAudioFilterByDisplayName(UTF16String const& name, int channelType)
{
    boost::intrusive_ptr<AudioEffectObject> const handle(new AudioEffectObject);
    // The name is searched only among the modules of this channel type, so one that exists under
    // another type leaves the handle without a filter.
    if (NR::IFilterModuleRef const module
        = FirstNamed<NR::IFilterModuleRef>(AudioFilterModules(channelType), name, FilterOf))
        handle->SetFilter(module);
    mAudioEffects.push_back(handle);
    return handle;
}

ObjectPtr ProjectObject::GetVideoTransitionByDisplayName(UTF16String const& name)
{
    boost::intrusive_ptr<VideoTransitionObject> const handle(new VideoTransitionObject);
    // Module cannot be deduced from the arguments, so it is spelled out; Itself is a template too
    // and needs its type named to be passed as a function.
    if (NR::IVideoTransitionModuleRef const module = FirstNamed<NR::IVideoTransitionModuleRef>(
            VideoTransitionModules(), name, Itself<NR::IVideoTransitionModuleRef>))
        handle->SetTransition(module);
    mVideoTransitions.push_back(handle);
    return handle;
}

ObjectPtr ProjectObject::GetAudioTransitionByDisplayName(UTF16String const& name)
{
    boost::intrusive_ptr<AudioTransitionObject> const handle(new AudioTransitionObject);
    if (NR::IAudioTransitionModuleRef const module = FirstNamed<NR::IAudioTransitionModuleRef>(
            AudioTransitionModules(), name, Itself<NR::IAudioTransitionModuleRef>))
        handle->SetTransition(module);
    mAudioTransitions.push_back(handle);
    return handle;
}

std::vector<UTF16String> ProjectObject::GetVideoFilterList() const
{
    return NamesOf(VideoFilterModules(), FilterOf);
}

std::vector<UTF16String> ProjectObject::GetAudioFilterList(int channelType) const
{
    return NamesOf(AudioFilterModules(channelType), FilterOf);
}

std::vector<UTF16String> ProjectObject::GetVideoTransitionList() const
{
    return NamesOf(VideoTransitionModules(), Itself<NR::IVideoTransitionModuleRef>);
}

std::vector<UTF16String> ProjectObject::GetAudioTransitionList() const
{
    return NamesOf(AudioTransitionModules(), Itself<NR::IAudioTransitionModuleRef>);
}

}  // namespace KVR::DOM
