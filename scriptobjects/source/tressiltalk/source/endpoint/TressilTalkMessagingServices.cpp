/*
 * Holds the process-wide pointer to the installed messaging services in an atomic, so it can be
 * read without a lock.
 */
#include "TressilTalkMessagingServices.h"

#include <atomic>

namespace TressilTalkUtils {

namespace {
std::atomic<MessagingServices*> sServices(nullptr);
}  // namespace

MessagingServices::~MessagingServices()
{
    // Clears the pointer only if it still names this object, so a successor stays installed.
    MessagingServices* self = this;
    sServices.compare_exchange_strong(self, nullptr);
}

bool MessagingServices::hasObserver(const VlObjects::SoString&)
{
    return true;
}

MessagingServices* MessagingServices::get()
{
    return sServices.load(std::memory_order_acquire);
}

void MessagingServices::set(MessagingServices* services)
{
    sServices.store(services, std::memory_order_release);
}

}  // namespace TressilTalkUtils
