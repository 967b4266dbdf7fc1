/*
 * Stays registered with the broadcaster for its own lifetime and passes engine deletions to the
 * backend, which must outlive it.
 */
#include "IDEEngineDeletionListener.h"

#include "IDEBackend.h"

namespace VlObjects {

IDEEngineDeletionListener::IDEEngineDeletionListener(IDEBackend* backend) : mBackend(backend)
{
    VlCore::Broadcaster::get().addListener(this);
}

IDEEngineDeletionListener::~IDEEngineDeletionListener()
{
    VlCore::Broadcaster::get().removeListener(this);
}

void IDEEngineDeletionListener::notify(std::uint32_t notice, void* data)
{
    // The data is taken for an engine only under this notice.
    if (notice == VlCore::kNoticeEngineDeleted)
        mBackend->engineDeleted(static_cast<VlScript::Engine*>(data));
}

}  // namespace VlObjects
