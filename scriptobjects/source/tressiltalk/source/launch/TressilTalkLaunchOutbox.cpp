/*
 * Keeps a per-thread stack of lent outboxes: construction makes the new one current and
 * destruction brings back the one before. Outboxes must therefore be destroyed on the thread that
 * made them, in reverse order.
 */
#include "TressilTalkLaunchOutbox.h"

#include "TressilTalkMessage.h"

#include <utility>

namespace TressilTalkData {

namespace {
thread_local const LaunchOutbox* tCurrent = nullptr;
}  // namespace

LaunchOutbox::LaunchOutbox(
    VlObjects::TressilTalk* endpoint, VlObjects::TressilTalkContext* context, Operations operations)
    : mEndpoint(endpoint), mContext(context), mOperations(std::move(operations)), mPrevious(tCurrent)
{
    tCurrent = this;
}

LaunchOutbox::~LaunchOutbox()
{
    tCurrent = mPrevious;
}

bool LaunchOutbox::queue(VlObjects::TressilTalk::Message* message) const
{
    if (mOperations.queue && mOperations.queue(message))
        return true;
    // The message is gone after a refusal, so callers copy its serial first.
    delete message;
    return false;
}

const LaunchOutbox* LaunchOutbox::current()
{
    return tCurrent;
}

}  // namespace TressilTalkData
