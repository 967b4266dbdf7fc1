/*
 * Keeps the process-wide services pointer in an atomic, so it is read without a lock.
 */
#include "TressilTalkQueueServices.h"

#include <atomic>

namespace TressilTalkData {

namespace {
std::atomic<QueueServices*> sServices(nullptr);
}  // namespace

QueueServices::~QueueServices()
{
    QueueServices* self = this;
    // Clears the pointer only while it still names this instance.
    sServices.compare_exchange_strong(self, nullptr);
}

QueueServices* QueueServices::get()
{
    return sServices.load(std::memory_order_acquire);
}

void QueueServices::set(QueueServices* services)
{
    sServices.store(services, std::memory_order_release);
}

}  // namespace TressilTalkData
