/*
 * Announces a title's text or style change with one broadcast, passing no details of the change.
 */
#include "DOM/component/TitlerChange.h"

#include "kelcore/messaging/Station.h"
#include "lt/TitlerMessages.h"

namespace KVR::DOM {

void TellTextAndStyleChanged()
{
    kelcore::messaging::BroadcastMessage(LT::kStation_TitleActivation, LT::TitlerTextAndStylePropertyChangedMessage());
}

}  // namespace KVR::DOM
