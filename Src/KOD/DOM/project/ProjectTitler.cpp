/*
 * Tells whether the host's interactive titler is open and keeps one script object for it.
 * GetActiveTitler creates that object on demand and drops it once the titler is closed;
 * DoneActiveTitler closes the titler and needs an earlier GetActiveTitler call.
 */
#include "DOM/project/ProjectObject.h"
#include "glyphsmith/GSTitler.h"
#include "nql/HandlerIDs.h"
#include "tvn/Command.h"

namespace KVR::DOM {

namespace {

// The effect-controls panel's command that closes the interactive titler.
constexpr std::int32_t kCloseTitlerCommand = 18421;

bool TitleIsBeingEdited()
{
    return Glyphsmith::GSTitler().GetInteractiveUI() != nullptr;
}

}  // namespace

bool ProjectObject::IsAppInTitlerMode() const
{
    return TitleIsBeingEdited();
}

ObjectPtr ProjectObject::GetActiveTitler()
{
    if (!TitleIsBeingEdited())
        mActiveTitler.reset();
    else if (!mActiveTitler)
        mActiveTitler.reset(new ActiveTitlerObject);
    return mActiveTitler;
}

bool ProjectObject::DoneActiveTitler()
{
    if (!TitleIsBeingEdited() || !mActiveTitler)
        return false;
    NQL::Handler* const effectControls = NQL::Handler::FindHandler(NQL::kEffectControlsHandlerID);
    if (!effectControls || !effectControls->Command(TVN::Command(kCloseTitlerCommand)))
        return false;
    // Dropped only after the panel took the command; a refusal keeps the object.
    mActiveTitler.reset();
    return true;
}

}  // namespace KVR::DOM
