/*
 * Keeps two flags in one shared object behind an atomic pointer. get() creates it on first use,
 * init() only forces that early, and each flag is read and set under the object's own lock. exit()
 * deletes it, so pointers taken from get() must be out of use by then.
 */
#include "TressilTalkMessageGlobals.h"

#include "ObjectLock.h"

#include <mutex>

namespace TressilTalkData {

std::atomic<MessageGlobals*> gMessageGlobals(nullptr);

namespace {
// Two threads that both find no instance must not both create one.
std::mutex sCreation;
}  // namespace

MessageGlobals::MessageGlobals() : mAuthentication(true), mCreateDigest(true) {}

MessageGlobals::~MessageGlobals() {}

void MessageGlobals::init()
{
    get();
}

void MessageGlobals::exit()
{
    std::lock_guard<std::mutex> guard(sCreation);
    delete gMessageGlobals.exchange(nullptr);
}

MessageGlobals* MessageGlobals::get()
{
    MessageGlobals* globals = gMessageGlobals.load(std::memory_order_acquire);
    if (globals != nullptr)
        return globals;
    std::lock_guard<std::mutex> guard(sCreation);
    // Another thread may have created it while this one waited for the mutex.
    globals = gMessageGlobals.load(std::memory_order_acquire);
    if (globals == nullptr) {
        globals = new MessageGlobals();
        // Pairs with the acquire loads, so a thread that sees the pointer also sees the flags set.
        gMessageGlobals.store(globals, std::memory_order_release);
    }
    return globals;
}

bool MessageGlobals::getAuthentication() const
{
    VlObjects::ObjectLock lock(this);
    return mAuthentication;
}

void MessageGlobals::setAuthentication(bool on)
{
    VlObjects::ObjectLock lock(this);
    mAuthentication = on;
}

bool MessageGlobals::getCreateDigest() const
{
    VlObjects::ObjectLock lock(this);
    return mCreateDigest;
}

void MessageGlobals::setCreateDigest(bool on)
{
    VlObjects::ObjectLock lock(this);
    mCreateDigest = on;
}

}  // namespace TressilTalkData
