#include "KODScriptFramework.h"

#include <boost/intrusive_ptr.hpp>

#include "Initializer.h"

namespace VN {

// The object model's initialiser, holding one reference. A plain pointer: an initialiser the
// host never shut down is not torn down among the statics at exit.
KVR::Initializer* sKODScriptFramework = nullptr;

void StartKODScriptFramework()
{
    // A second initialiser would store the repository's records again, and releasing the first
    // would then delete them and end the repository under the second.
    if (sKODScriptFramework)
        return;
    boost::intrusive_ptr<KVR::Initializer> const framework(new KVR::Initializer);
    try {
        framework->Initialize();
    } catch (...) {
        framework->Terminate();
        throw;
    }
    framework->AddRefCount();
    sKODScriptFramework = framework.get();
}

void TerminateKODScriptFramework()
{
    KVR::Initializer* const framework = sKODScriptFramework;
    if (!framework)
        return;
    framework->Terminate();
    sKODScriptFramework = nullptr;
    framework->ReleaseRefCount();
}

bool IsKODScriptFrameworkStarted()
{
    return sKODScriptFramework != nullptr;
}

}  // namespace VN
