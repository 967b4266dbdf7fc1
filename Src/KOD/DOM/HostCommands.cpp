/*
 * Passes host commands on: each function first looks up its receiver and answers false when there
 * is none, so callers need no null check.
 */
#include "DOM/HostCommands.h"

#include "tvn/Commander.h"

namespace KVR::DOM {

bool PostToCommandTarget(std::int32_t command)
{
    TVN::Commander* const target = TVN::Commander::GetTarget();
    return target && target->PostCommand(command);
}

bool HandToPanel(NQL::HandlerID handler, std::int32_t command)
{
    NQL::Handler* const panel = NQL::Handler::FindHandler(handler);
    return panel && panel->Command(TVN::Command(command));
}

}  // namespace KVR::DOM
