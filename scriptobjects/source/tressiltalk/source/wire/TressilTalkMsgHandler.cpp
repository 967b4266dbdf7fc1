/*
 * Gives handlers their defaults: initialize() does nothing, the type is kTypeVorlang, and the
 * serial number is the one that stands for none.
 */
#include "TressilTalkMsgHandler.h"

#include "TressilTalkConstants.h"

namespace VlObjects {

TressilTalk::MsgHandler::~MsgHandler() {}

void TressilTalk::MsgHandler::initialize(TressilTalk*) {}

SoString TressilTalk::MsgHandler::getMsgType() const
{
    return SoString(TressilTalkData::kTypeVorlang);
}

unsigned long TressilTalk::MsgHandler::getSerialNumber() const
{
    return TressilTalkData::TR_INVALID_MESSAGE_NUMBER;
}

}  // namespace VlObjects
