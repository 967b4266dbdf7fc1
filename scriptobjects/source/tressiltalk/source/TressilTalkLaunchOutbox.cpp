/*
 * Lends an endpoint's queue to code running further down the same thread. The constructor makes
 * the object the thread's current outbox and the destructor puts the previous one back, so nested
 * outboxes must end in reverse order.
 */
#include "TressilTalkLaunchOutbox.h"

#include "TressilTalkMessage.h"

#include <utility>

namespace TressilTalkData {

namespace {
thread_local const LaunchOutbox* tCurrent = nullptr;
}  // namespace

LaunchOutbox::LaunchOutbox(VlObjects::TressilTalk* endpoint, VlObjects::TressilTalkContext* context, Queue queue,
                           Withdraw withdraw)
    : mEndpoint(endpoint), mContext(context), mQueue(std::move(queue)), mWithdraw(std::move(withdraw)),
      mPrevious(tCurrent)
{
    tCurrent = this;
}

LaunchOutbox::~LaunchOutbox()
{
    tCurrent = mPrevious;
}

bool LaunchOutbox::queue(VlObjects::TressilTalk::Message* message) const
{
    // An empty queue function counts as a refusal.
    if (mQueue && mQueue(message))
        return true;
    delete message;
    return false;
}

const LaunchOutbox* LaunchOutbox::current()
{
    return tCurrent;
}

}  // namespace TressilTalkData
