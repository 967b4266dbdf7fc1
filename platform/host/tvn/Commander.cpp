/*
 * Logs posted commands and keeps the one focus target that all commanders share. Posting acts on
 * the object it is called on, whether or not that is the target.
 */
#include "tvn/Commander.h"

#include "base/HostLog.h"
#include "base/Reactions.h"

namespace TVN {
namespace {

Commander* sTarget = nullptr;  // main thread only

}  // namespace

Commander::Commander(std::string name) : mName(std::move(name)) {}

Commander::~Commander()
{
    // Destroying a commander that is not the target leaves the focus alone.
    if (sTarget == this)
        sTarget = nullptr;
}

bool Commander::PostCommand(std::int32_t command)
{
    // Recorded before the reaction, so a refused command is logged too.
    host::HostLog::Instance().Record("TVN::Commander::PostCommand", {mName, CommandText(command)});
    return host::Reactions::Instance().React(command);
}

bool Commander::PostCommand(Command const& command)
{
    return PostCommand(command.GetID());
}

Commander* Commander::GetTarget()
{
    return sTarget;
}

void Commander::SetTarget(Commander* target)
{
    sTarget = target;
}

}  // namespace TVN
