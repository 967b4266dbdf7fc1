/*
 * Announces an idle turn with one payload-free message on the idle station.
 */
#include "yrl/ApplicationMessages.h"

#include "kelcore/messaging/Station.h"
#include "yrl/Stations.h"

namespace YRL {

void BroadcastApplicationIdle()
{
    kelcore::messaging::BroadcastMessage(kStation_Idle, ApplicationIdleMessage());
}

}  // namespace YRL
