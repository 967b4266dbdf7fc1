/*
 * Creates the messaging context once, either on the calling thread through runSetup or on a
 * registered thread through startSetupThread. Both paths lead to runLocked, which works out the
 * final specifier from the name and the launch parameters and makes the new context current. The
 * file-level state records the registered thread, the context and the start, end and first sync
 * times. Code that needs the result calls syncWithSetupThread, which waits for the thread and
 * disposes of it, and resetSetupState must run before another set-up can start.
 */
#include "TressilTalkSetupThread.h"

#include "ObjectLock.h"
#include "TressilTalkConnector.h"
#include "TressilTalkConstants.h"
#include "TressilTalkContext.h"
#include "TressilTalkLaunchParameters.h"
#include "TressilTalkPlatformUtils.h"
#include "TressilTalkSpecifier.h"
#include "TressilTalkThread.h"
#include "TressilTalkUtils.h"

#include <mutex>

namespace VlObjects {

namespace {

// Guards the registered thread, the context pointer and the three times below. It is not
// recursive, so a thread object must be deleted without it, as the destructor takes it too.
std::mutex gSetupMutex;
TressilTalkSetupThread* gTressilTalkSetupThread = nullptr;
std::atomic<bool> gSetupThreadDone {false};
// The three times are in milliseconds, and zero means that the event has not happened yet.
double gSetupThreadStarted = 0;
double gSetupThreadEnded = 0;
double gSetupThreadSynced = 0;
TressilTalkContext* gTressilTalkContext = nullptr;
// Set only while runLocked executes, on whichever thread that is, so a synchronous set-up is
// covered too.
thread_local bool tOnSetupThread = false;

double now()
{
    return TressilTalkUtils::getUTCTimeMilliSeconds();
}

void recordOnce(double& slot)
{
    std::lock_guard<std::mutex> guard(gSetupMutex);
    if (slot == 0)
        slot = now();
}

}  // namespace

TressilTalkSetupThread::TressilTalkSetupThread(const SoString& name) : mName(name), mFinished(false)
{
    ObjectLock lock(this);
    std::lock_guard<std::mutex> guard(gSetupMutex);
    if (gTressilTalkSetupThread == nullptr)
        gTressilTalkSetupThread = this;
}

TressilTalkSetupThread::~TressilTalkSetupThread()
{
    // The run must be over before the object goes, because run still uses its members. The mutex
    // is not held here, since the end of run takes it.
    waitForRunExit();
    std::lock_guard<std::mutex> guard(gSetupMutex);
    if (gTressilTalkSetupThread == this)
        gTressilTalkSetupThread = nullptr;
}

void TressilTalkSetupThread::run()
{
    ObjectLock lock(this);
    bool first = false;
    {
        std::lock_guard<std::mutex> guard(gSetupMutex);
        // A start time that is already set means another run has claimed the set-up, and this one
        // only marks itself finished.
        if (gSetupThreadStarted == 0) {
            gSetupThreadStarted = now();
            first = true;
        }
    }
    if (first) {
        tOnSetupThread = true;
        runLocked(mName, mError);
        tOnSetupThread = false;
    }
    gSetupThreadDone.store(true);
    mFinished.store(true);
    recordOnce(gSetupThreadEnded);
    saveSetupTime();
}

SoString TressilTalkSetupThread::getError() const
{
    ObjectLock lock(this);
    return mError;
}

// True means only that the thread was started. How the set-up went is not known yet; a failure
// ends up in mError.
bool TressilTalkSetupThread::startSetupThread(const SoString& name)
{
    if (gSetupThreadDone.load())
        return false;
    TressilTalkSetupThread* thread = new TressilTalkSetupThread(name);
    {
        std::lock_guard<std::mutex> guard(gSetupMutex);
        // Registered before start, so that a sync right after this call finds a thread to wait
        // for.
        gTressilTalkSetupThread = thread;
    }
    thread->start();
    return true;
}

bool TressilTalkSetupThread::runSetup(const SoString& name)
{
    if (gSetupThreadDone.load())
        return false;
    recordOnce(gSetupThreadStarted);
    SoString error;
    tOnSetupThread = true;
    runLocked(name, error);
    tOnSetupThread = false;
    gSetupThreadDone.store(true);
    recordOnce(gSetupThreadEnded);
    saveSetupTime();
    return error.length() == 0;
}

void TressilTalkSetupThread::runLocked(const SoString& name, SoString& error)
{
    TressilTalkConnector* connector = TressilTalkConnector::get();
    // The result is not used; the registry is asked here so that this work falls within the
    // set-up.
    if (connector != nullptr)
        connector->getNumberOfRegisteredApplications();
    TressilTalk::Specifier specifier(name.text(), true);
    if (specifier.length() == 0) {
        error.assign(TressilTalkData::kPingInvalidSpec);
        return;
    }
    SoString params;
    if (!TressilTalkUtils::getLaunchParameters(specifier, params)) {
        error.assign(TressilTalkData::kPingInvalidSpec);
        return;
    }
    if (params.length() > 0) {
        SoVector<SoString> options;
        const long count = TressilTalkUtils::parseOptions(params, options);
        // Stops one short of the end, so an option has a value after it. Every position is looked
        // at and the first match wins: with "-x", "y", "-instance", "b" the match comes at i = 2
        // and sets the instance to "b". "-specifier" replaces the whole specifier, "-instance"
        // only that part.
        for (long i = 0; i + 1 < count; ++i) {
            const SoString* option = options.at(i);
            if (option->compare("-specifier") == 0) {
                specifier = TressilTalk::Specifier(options.at(i + 1)->text(), false);
                break;
            }
            if (option->compare("-instance") == 0) {
                specifier.setInstance(*options.at(i + 1));
                break;
            }
        }
        while (options.count() > 0)
            delete options.removeAt(options.count() - 1);
    }
    TressilTalkContext* context = new TressilTalkContext(specifier);
    {
        std::lock_guard<std::mutex> guard(gSetupMutex);
        gTressilTalkContext = context;
    }
    TressilTalkContext::setCurrentContext(context);
    if (params.length() > 0 && context->getThread() != nullptr)
        context->getThread()->setKeyValuePair(SoString(TressilTalkThread::TR_LAUNCHPARAMS), params);
}

bool TressilTalkSetupThread::isSetupThreadRunning()
{
    std::lock_guard<std::mutex> guard(gSetupMutex);
    return gTressilTalkSetupThread != nullptr && !gTressilTalkSetupThread->isFinished();
}

bool TressilTalkSetupThread::syncWithSetupThread()
{
    TressilTalkSetupThread* thread = nullptr;
    {
        std::lock_guard<std::mutex> guard(gSetupMutex);
        thread = gTressilTalkSetupThread;
        // No set-up has been started, so there is nothing to wait for and no sync time to record.
        if (!gSetupThreadDone.load() && thread == nullptr)
            return true;
    }
    bool first = false;
    {
        std::lock_guard<std::mutex> guard(gSetupMutex);
        if (gSetupThreadSynced == 0) {
            gSetupThreadSynced = now();
            first = true;
        }
    }
    if (first)
        saveSetupTime();
    if (thread == nullptr)
        return true;
    // The set-up work itself asks for the context (through the registry); it must not
    // wait for itself.
    if (tOnSetupThread)
        return true;
    while (!thread->isFinished())
        TressilTalkUtils::sleep(10);
    // The finished flag is set before run has stored its times, so the end of run itself is
    // awaited as well.
    thread->waitForRunExit();
    bool owned = false;
    {
        std::lock_guard<std::mutex> guard(gSetupMutex);
        if (gTressilTalkSetupThread == thread && thread->isFinished()) {
            gTressilTalkSetupThread = nullptr;
            owned = true;
        }
    }
    if (owned)
        delete thread;
    return true;
}

// Writes the timing text into the thread's ping table once the end is known. With a start at 1000
// and an end at 1250, a first sync at 1400 gives "thread=250ms, left=150ms", the time to spare. A
// sync at 1100 gives "lost=150ms", the time the caller had to wait.
void TressilTalkSetupThread::saveSetupTime()
{
    double started = 0, ended = 0, synced = 0;
    TressilTalkContext* context = nullptr;
    {
        std::lock_guard<std::mutex> guard(gSetupMutex);
        started = gSetupThreadStarted;
        ended = gSetupThreadEnded;
        synced = gSetupThreadSynced;
        context = gTressilTalkContext;
    }
    // The stored pointer is used only while it is still the current context.
    if (ended == 0 || context == nullptr || context != TressilTalkContext::peekCurrentContext())
        return;
    SoString text("thread=");
    text << static_cast<long>(ended - started) << "ms, ";
    if (synced == 0)
        text << "(synchronous setup)";
    else if (synced >= ended)
        text << "left=" << static_cast<long>(synced - ended) << "ms";
    else
        text << "lost=" << static_cast<long>(ended - synced) << "ms";
    if (context->getThread() != nullptr)
        context->getThread()->setKeyValuePair(SoString(TressilTalkThread::TR_SETUPTIME), text);
}

void TressilTalkSetupThread::resetSetupState()
{
    TressilTalkSetupThread* thread = nullptr;
    {
        std::lock_guard<std::mutex> guard(gSetupMutex);
        thread = gTressilTalkSetupThread;
        gTressilTalkSetupThread = nullptr;
        gSetupThreadDone.store(false);
        gSetupThreadStarted = gSetupThreadEnded = gSetupThreadSynced = 0;
        gTressilTalkContext = nullptr;
    }
    // Deleted after the mutex is released, because the destructor waits for the run and then takes
    // the mutex itself.
    delete thread;
}

}  // namespace VlObjects
