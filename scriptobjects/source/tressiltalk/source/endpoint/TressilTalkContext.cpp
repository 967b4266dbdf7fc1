/*
 * A context lists endpoints, names the main one, numbers messages and runs a background thread.
 * One context is current for the process, and replacing it moves endpoints, main endpoint and
 * counter to the new context before the old one is deleted. Serials come from each context's own
 * counter, but are checked against process-wide marks under gSerialMutex, which is taken after a
 * context's lock and not before it. Deleting a context stops its thread first and then deletes the
 * endpoints still listed.
 */
#include "TressilTalkContext.h"

#include "ObjectLock.h"
#include "TressilTalkClock.h"
#include "TressilTalkConnector.h"
#include "TressilTalkConstants.h"
#include "TressilTalkIdentity.h"
#include "TressilTalkMessage.h"
#include "TressilTalkSetupThread.h"
#include "TressilTalkSpecifier.h"
#include "TressilTalkThread.h"

#include <atomic>
#include <mutex>

namespace VlObjects {

const char* const TressilTalk::kVersion = "2.0";

namespace {

std::atomic<TressilTalkContext*> gCurrentContext {nullptr};
// Marks the context that leaveContext deletes once its last endpoint is gone. The context's
// destructor clears the mark, so it does not go on naming a deleted context.
std::atomic<TressilTalkContext*> gDeleteContextWithLastInstance {nullptr};
// Set by the first getCurrentContext call that finds a context.
std::atomic<bool> gCurrentContextAsked {false};
// The seed of the next context's counter, and the highest serial the process gave out:
// a later context starts above it, so replies to an earlier one never meet a reused serial.
std::mutex gSerialMutex;
unsigned long gLastSerialNumber = 1;
unsigned long gHighestIssued = 0;

// With the initial marks 1 and 0 the first context starts at 1. After serials 1 to 5 both marks
// are 5, and the next context starts at 6. The first mark is the higher one after a replacement
// stored a counter that lies above every serial issued.
unsigned long seedSerial()
{
    std::lock_guard<std::mutex> guard(gSerialMutex);
    return gLastSerialNumber > gHighestIssued ? gLastSerialNumber : gHighestIssued + 1;
}

SoString withoutSuffix(const SoString& text, bool fixUp)
{
    TressilTalk::Specifier specifier(text.text(), fixUp);
    specifier.setSuffix(SoString());
    return specifier;
}

}  // namespace

TressilTalkContext::TressilTalkContext(const SoString& name)
    : mThread(nullptr), mNextSerialNumber(seedSerial()), mMainEndpoint(nullptr), mLogging(false), mDying(false)
{
    auto* thread = new TressilTalkThread(this, name);
    // The stream's name is the process's own: it must be known when the set-up returns, not
    // only once the thread got to run. Opened before this context's lock is taken, since the
    // thread takes its own lock first and then the context's.
    thread->openStream();
    ObjectLock lock(this);
    mThread = thread;
    mThread->start();
}

TressilTalkContext::~TressilTalkContext()
{
    // The thread object is freed only when stop returns true: a thread still running would
    // otherwise go on in freed memory.
    if (mThread != nullptr && mThread->stop())
        delete mThread;
    mThread = nullptr;
    // Each pointer is cleared only if it names this context. A failed exchange overwrites self
    // with the value found, hence the reset before the second one.
    TressilTalkContext* self = this;
    gCurrentContext.compare_exchange_strong(self, nullptr);
    self = this;
    gDeleteContextWithLastInstance.compare_exchange_strong(self, nullptr);
    mDying = true;
    // One endpoint is unlisted per turn and deleted after the lock is released. As it is no longer
    // listed, its leaveContext cannot take this context for one that just lost its last endpoint
    // and delete it again.
    for (;;) {
        TressilTalk* endpoint = nullptr;
        {
            ObjectLock lock(this);
            if (mEndpoints.count() == 0)
                break;
            endpoint = mEndpoints.removeAt(mEndpoints.count() - 1);
            if (endpoint == mMainEndpoint)
                mMainEndpoint = nullptr;
        }
        if (endpoint != nullptr) {
            // The endpoint no longer finds this context, so it leaves none.
            endpoint->setContext(nullptr);
            delete endpoint;
        }
    }
}

TressilTalkContext* TressilTalkContext::peekCurrentContext()
{
    return gCurrentContext.load();
}

TressilTalkContext* TressilTalkContext::getCurrentContext()
{
    TressilTalkContext* current = gCurrentContext.load();
    // A null pointer leads to a wait on each call and leaves the flag unset, so the first call
    // that does find a context still waits once. The pointer is read again afterwards because the
    // set-up may have changed it; it can still be null.
    if (current == nullptr || !gCurrentContextAsked.exchange(true)) {
        TressilTalkSetupThread::syncWithSetupThread();
        current = gCurrentContext.load();
    }
    return current;
}

// Deletes the context it replaces, so callers must not keep a pointer to the old one. Passing the
// current context changes nothing.
void TressilTalkContext::setCurrentContext(TressilTalkContext* context)
{
    TressilTalkContext* current = gCurrentContext.load();
    if (context == current)
        return;
    if (current == nullptr) {
        gCurrentContext.store(context);
        return;
    }
    if (context == nullptr) {
        // Cleared before the delete, so that endpoints going down with the context no longer find
        // it as the current one.
        gCurrentContext.store(nullptr);
        delete current;
        return;
    }
    {
        ObjectLock lock(context);
        context->appendContext(*current);
        std::lock_guard<std::mutex> guard(gSerialMutex);
        // After the merge the counter is the higher of the two: 12 here and 40 in the old context
        // give 40, which becomes a mark for contexts created later.
        gLastSerialNumber = context->mNextSerialNumber;
    }
    // The old context hands its endpoints over; it must not delete them.
    {
        ObjectLock lock(current);
        while (current->mEndpoints.count() > 0)
            current->mEndpoints.removeAt(current->mEndpoints.count() - 1);
        current->mMainEndpoint = nullptr;
    }
    // Published after the hand-over, so whoever reads the pointer finds a context that already
    // lists the endpoints.
    gCurrentContext.store(context);
    delete current;
}

void TressilTalkContext::appendContext(TressilTalkContext& other)
{
    ObjectLock lock(this);
    ObjectLock otherLock(other);
    if (other.mNextSerialNumber > mNextSerialNumber)
        mNextSerialNumber = other.mNextSerialNumber;
    for (long i = 0; i < other.mEndpoints.count(); ++i) {
        TressilTalk* endpoint = other.mEndpoints.at(i);
        // An endpoint listed twice would be deleted twice by the destructor.
        if (endpoint != nullptr && findInstance(endpoint) == nullptr)
            mEndpoints.append(endpoint);
    }
    mMainEndpoint = other.mMainEndpoint;
}

// Compares addresses without using the endpoint, so the answer is null for a pointer that is not
// listed.
TressilTalk* TressilTalkContext::findInstance(const TressilTalk* endpoint) const
{
    ObjectLock lock(this);
    for (long i = 0; i < mEndpoints.count(); ++i)
        if (mEndpoints.at(i) == endpoint)
            return mEndpoints.at(i);
    return nullptr;
}

TressilTalk* TressilTalkContext::findInstance(const SoString& name) const
{
    ObjectLock lock(this);
    for (long i = 0; i < mEndpoints.count(); ++i) {
        TressilTalk* endpoint = mEndpoints.at(i);
        // Reads the name under the endpoint's data lock while the context's lock is held: the
        // order is context first, endpoint second.
        if (endpoint != nullptr && endpoint->getAppName().compare(name.text()) == 0)
            return endpoint;
    }
    return nullptr;
}

void TressilTalkContext::appendInstance(TressilTalk* endpoint)
{
    ObjectLock lock(this);
    // Refusing newcomers once mDying is set lets the destructor's loop come to an end.
    if (endpoint != nullptr && !mDying)
        mEndpoints.append(endpoint);
}

void TressilTalkContext::removeInstance(TressilTalk* endpoint)
{
    ObjectLock lock(this);
    mEndpoints.remove(endpoint);
}

void TressilTalkContext::setMainInstance(TressilTalk* endpoint)
{
    ObjectLock lock(this);
    mMainEndpoint = endpoint;
}

TressilTalk* TressilTalkContext::getMainInstance() const
{
    ObjectLock lock(this);
    return mMainEndpoint;
}

long TressilTalkContext::getNumberOfInstances() const
{
    ObjectLock lock(this);
    return mEndpoints.count();
}

TressilTalk* TressilTalkContext::getNthInstance(long index) const
{
    ObjectLock lock(this);
    if (index < 0 || index >= mEndpoints.count())
        return nullptr;
    return mEndpoints.at(index);
}

unsigned long TressilTalkContext::getNextSerialNumber()
{
    ObjectLock lock(this);
    std::lock_guard<std::mutex> guard(gSerialMutex);
    // Another context may have issued higher serials meanwhile. With a counter of 5 and a highest
    // serial of 9, the counter is raised to 10, 10 is returned and 11 stays as the next one.
    if (mNextSerialNumber <= gHighestIssued)
        mNextSerialNumber = gHighestIssued + 1;
    const unsigned long serial = mNextSerialNumber++;
    gHighestIssued = serial;
    gLastSerialNumber = serial;
    return serial;
}

unsigned long TressilTalkContext::peekNextSerialNumber() const
{
    ObjectLock lock(this);
    return mNextSerialNumber;
}

bool TressilTalkContext::isLogging() const
{
    ObjectLock lock(this);
    return mLogging;
}

void TressilTalkContext::setLogging(bool on)
{
    ObjectLock lock(this);
    mLogging = on;
}

// The main endpoint's name comes first, then the thread's specifier, and without either the result
// is empty.
SoString TressilTalkContext::getAppSpecifier() const
{
    TressilTalk* main = getMainInstance();
    if (main != nullptr)
        return withoutSuffix(main->getAppName(), false);
    if (mThread != nullptr)
        return withoutSuffix(mThread->getSpecifier(), true);
    return SoString();
}

TressilTalkConnector* TressilTalkContext::getConnector() const
{
    return TressilTalkConnector::get();
}

SoString TressilTalkContext::getSignature() const
{
    ObjectLock lock(this);
    // Computed at the first request and kept, which is why the member is mutable. An empty result
    // is not kept: the next call asks again.
    if (mSignature.length() == 0)
        mSignature = TressilTalkUtils::getSignature();
    return mSignature;
}

// Writes one line per entry with fields split by semicolons, starting with the entry's path. The
// second field is 1 for entries that have others below them, such as the messages entry, and 0 for
// single values.
void TressilTalkContext::appendDiagnostics(SoString& out, const SoString& root) const
{
    SoString p(root);
    p << "/context";
    const TressilTalk::Specifier specifier(getAppSpecifier().text(), false);
    out << p << ";1;Info;;\n";
    out << p << "/name;0;Name;" << specifier << ";\n";
    out << p << "/status;0;Status;" << specifier.status() << ";\n";
    const SoString group = specifier.group(nullptr);
    if (group.length() > 0)
        out << p << "/group;0;Group;" << group << ";\n";
    out << p << "/path;0;Path;" << specifier.getApplicationPath(nullptr) << ";\n";
    out << p << "/version;0;Version;" << TressilTalk::kVersion << ";\n";
    out << p << "/build;0;Build;VG "
        << "4.5.6"
        << ";\n";
    out << p << "/nextsnr;0;Next serial number;" << (peekNextSerialNumber() + 1) << ";\n";
    out << p << "/logging;0;Logging:;" << (isLogging() ? "ON" : "OFF") << ";\n";
    out << p << "/now;0;Now;" << TressilTalkUtils::getTimeString(nullptr) << ";\n";
    out << p << "/messages;1;Messages;;\n";
    out << p << "/messages/version;0;Message Version;" << TressilTalkData::kCurrentVersion << ";\n";
    out << p << "/messages/authentication;0;Authentication;"
        << (TressilTalk::Message::getAuthentication() ? "ON" : "OFF") << ";\n";
    out << p << "/messages/digest;0;Digest;" << (TressilTalk::Message::getCreateDigest() ? "ON" : "OFF") << ";\n";
}

void TressilTalkContext::setDeleteWithLastInstance(TressilTalkContext* context)
{
    gDeleteContextWithLastInstance.store(context);
}

TressilTalkContext* TressilTalkContext::getDeleteWithLastInstance()
{
    return gDeleteContextWithLastInstance.load();
}

}  // namespace VlObjects
