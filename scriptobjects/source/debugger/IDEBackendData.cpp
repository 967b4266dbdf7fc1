/*
 * Tears down the backend's state in order: deletion listener first, then endpoint, and last the
 * references to the engine records.
 */
#include "IDEBackendData.h"

#include "IDEEngineData.h"
#include "IDEEngineDeletionListener.h"
#include "TressilTalkMessage.h"

namespace VlObjects {

IDEBackendData::~IDEBackendData()
{
    mDeletions.reset();
    delete mEndpoint;
    mEndpoint = nullptr;
    mNotification.reset();
    mProfiles.clear();
    for (IDEEngineData* record : mEngines)
        record->release();
    mEngines.clear();
}

}  // namespace VlObjects
