/*
 * Opens an endpoint's stream under the next available name on construction, and on destruction
 * deletes first the stream and then the handlers, both of which it owns.
 */
#include "TressilTalkPrivateData.h"

#include "BaseInterAppStream.h"
#include "TressilTalkStreamFactory.h"

namespace TressilTalkData {

PrivateData::PrivateData(VlObjects::TressilTalkContext* context, const VlObjects::SoString& name)
    : mContext(context), mStream(TressilTalkUtils::createNextAvailableInterAppStream(name)), mRegistered(false)
{
}

PrivateData::~PrivateData()
{
    delete mStream;
    while (mHandlers.count() > 0)
        delete mHandlers.removeAt(mHandlers.count() - 1);
}

}  // namespace TressilTalkData
