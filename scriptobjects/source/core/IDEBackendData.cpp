/*
 * Takes down what the backend data holds: the endpoint is deleted, and each engine record is
 * released before the list of them is emptied.
 */
#include "IDEBackendData.h"

#include "IDEEngineData.h"
#include "TressilTalkMessage.h"

namespace VlObjects {

IDEBackendData::~IDEBackendData()
{
    delete mEndpoint;
    mEndpoint = nullptr;
    mNotification.reset();
    mProfiles.clear();
    for (IDEEngineData* record : mEngines)
        record->release();
    mEngines.clear();
}

}  // namespace VlObjects
