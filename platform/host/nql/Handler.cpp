/*
 * Keeps a registry of live handlers by ID, which the constructor fills, the destructor clears and
 * FindHandler reads. The registry holds plain pointers and owns nothing. Commands are logged under
 * the handler's name and answered by the reaction table.
 */
#include "nql/Handler.h"

#include "base/HostLog.h"
#include "base/Reactions.h"

namespace NQL {
namespace {

std::map<HandlerID, Handler*>& OpenHandlers()
{
    static std::map<HandlerID, Handler*>* handlers = new std::map<HandlerID, Handler*>;
    return *handlers;
}

}  // namespace

Handler::Handler(HandlerID id, std::string name) : mID(id), mName(std::move(name))
{
    OpenHandlers()[id] = this;
}

Handler::~Handler()
{
    auto const found = OpenHandlers().find(mID);
    // A newer handler with the same ID replaces the older one's entry, so the older one must not
    // remove it when it is destroyed.
    if (found != OpenHandlers().end() && found->second == this)
        OpenHandlers().erase(found);
}

Handler* Handler::FindHandler(HandlerID id)
{
    auto const found = OpenHandlers().find(id);
    return found == OpenHandlers().end() ? nullptr : found->second;
}

bool Handler::Command(TVN::Command const& command)
{
    host::HostLog::Instance().Record("NQL::Handler::Command", {mName, TVN::CommandText(command.GetID())});
    return host::Reactions::Instance().ReactForHandler(mID, command.GetID());
}

}  // namespace NQL
