#pragma once
#include "Thread.h"

// Error codes the messaging system reports in Error replies and observer results.
namespace TressilTalkData {

// A handler threw; the code the worker threads record for an escaped exception.
const long kErrHandlerException = VlObjects::Thread::kEndedByException;
// A message failed its digest test.
const long kErrMessageRejected = 53;
// A send was refused: bad target, unwritable message, or a target that could not be launched.
const long kErrSendRefused = 59;
}  // namespace TressilTalkData
