/*
 * Owns the process's one script context and what depends on it: the weak wrapper registry, the
 * roots held by native code, the watchdog and the cache of property name keys. start must succeed
 * before the rest is used, and stop tears down in an order that lets finalizers still reach the
 * runtime. enterScript and leaveScript bracket a run. In between, the watchdog thread merely
 * requests interrupts; whether the script ends is decided in interruptCallback, through
 * stopPending.
 */
#include "js/Runtime.h"
#include "js/HeapLimit.h"
#include "js/RowObserver.h"
#include "js/StringCache.h"
#include "VlCore/Services.h"
#include "VlScript/Engine.h"
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <thread>

namespace VlCore::detail {

Runtime* Runtime::sRuntime = nullptr;

// Requests the engine's interrupt from a thread of its own: when a running script's time limit
// has passed, and every 50 ms while a context callback is installed.
class Runtime::Watchdog {
public:
    using Clock = std::chrono::steady_clock;

    explicit Watchdog(JSContext* cx) : mContext(cx), mThread([this] { run(); }) {}
    ~Watchdog()
    {
        {
            std::lock_guard<std::mutex> guard(mLock);
            mQuit = true;
        }
        // The lock is already released here, because run must take it again to see mQuit and
        // return; joining under it would hang.
        mWake.notify_all();
        mThread.join();
    }

    void push(unsigned timeLimit)
    {
        std::lock_guard<std::mutex> guard(mLock);
        // A limit of 0 means none and is stored as the latest possible time, so that each push has
        // an entry for its pop to remove.
        mDeadlines.push_back(
            timeLimit ? Clock::now() + std::chrono::milliseconds(timeLimit) : Clock::time_point::max());
        mWake.notify_all();
    }
    void pop()
    {
        std::lock_guard<std::mutex> guard(mLock);
        if (!mDeadlines.empty())
            mDeadlines.pop_back();
    }
    // Whether a running script is past its time limit (checked on the engine's thread).
    bool expired()
    {
        std::lock_guard<std::mutex> guard(mLock);
        auto now = Clock::now();
        // Every level counts, not just the innermost: if a script limited to 100 ms calls one
        // limited to 500 ms, this turns true at 100 ms while the inner one runs.
        for (auto const& deadline : mDeadlines)
            if (deadline <= now)
                return true;
        return false;
    }

private:
    void run()
    {
        std::unique_lock<std::mutex> guard(mLock);
        while (!mQuit) {
            if (mDeadlines.empty()) {
                mWake.wait(guard);
                continue;
            }
            auto next = *std::min_element(mDeadlines.begin(), mDeadlines.end());
            auto tick = Clock::now() + std::chrono::milliseconds(50);
            bool periodic = VlCore::Context::get()->hasHooks();
            // With a limit of 1000 ms the thread sleeps the full time, but with a hook installed
            // it wakes after 50 ms.
            auto until = periodic ? std::min(next, tick) : next;
            if (until == Clock::time_point::max())
                mWake.wait(guard);
            else
                mWake.wait_until(guard, until);
            if (mQuit)
                break;
            // Computed afresh, since the wait may have ended by a notification or spuriously, and
            // pop may have removed the deadline meanwhile.
            bool due = !mDeadlines.empty()
                && (*std::min_element(mDeadlines.begin(), mDeadlines.end()) <= Clock::now()
                    || VlCore::Context::get()->hasHooks());
            if (due)
                JS_RequestInterruptCallback(mContext);
        }
    }

    JSContext* mContext;
    std::mutex mLock;
    std::condition_variable mWake;
    std::vector<Clock::time_point> mDeadlines;
    bool mQuit = false;
    // Declared last: members are built in this order, so the lock, the deadlines and mQuit exist
    // before the thread uses them.
    std::thread mThread;
};

// Registers with the runtime so that stop can release the root while the context still exists.
ObjectHandle::ObjectHandle(JSContext* cx, JSObject* object)
    : mRoot(std::make_unique<JS::PersistentRootedObject>(cx, object))
{
    Runtime::get()->addHandle(this);
}

ObjectHandle::~ObjectHandle()
{
    // After drop there is no root, so a handle that outlives the runtime leaves the registry
    // alone.
    if (mRoot && Runtime::get())
        Runtime::get()->removeHandle(this);
}

void ObjectHandle::drop()
{
    // Only the root goes; get returns null from now on. The registry is not touched because stop
    // is iterating over it.
    mRoot.reset();
}

bool Runtime::start()
{
    if (sRuntime)
        return true;
    static bool engineStarted = false;  // the engine can be started once per process
    if (!engineStarted) {
        if (!JS_Init())
            return false;
        engineStarted = true;
        // Shut the engine down at process exit when no runtime is left; its threads and locks
        // would otherwise be torn down while still in use.
        std::atexit([] {
            if (!sRuntime)
                JS_ShutDown();
        });
    }
    JSContext* cx = JS_NewContext(scriptHeapLimit());
    if (!cx)
        return false;
    // The internal job queue must exist before the self-hosted code, or the debugger breaks.
    if (!js::UseInternalJobQueues(cx) || !JS::InitSelfHostedCode(cx)) {
        // sRuntime is still null here, so a later start can try again.
        JS_DestroyContext(cx);
        return false;
    }
    sRuntime = new Runtime();
    sRuntime->mContext = cx;
    sRuntime->mWatchdog = std::make_unique<Watchdog>(cx);
    sRuntime->mRows = std::make_unique<RowObserver>();
    sRuntime->mStrings = std::make_unique<StringCache>(cx);
    JS_AddWeakPointerZonesCallback(cx, &Runtime::updateWeakPointers, sRuntime);
    JS_AddInterruptCallback(cx, &Runtime::interruptCallback);
    return true;
}

void Runtime::stop()
{
    if (!sRuntime)
        return;
    Runtime* rt = sRuntime;
    // Goes first: its thread must have ended before the context it interrupts is destroyed.
    rt->mWatchdog.reset();
    rt->mScratch.reset();
    for (auto* handle : rt->mHandles)
        handle->drop();
    rt->mHandles.clear();
    JS_RemoveWeakPointerZonesCallback(rt->mContext, &Runtime::updateWeakPointers);
    // The cache unregisters its tracer from the context, so it has to go while the context is
    // alive.
    rt->mStrings.reset();
    JSContext* cx = rt->mContext;
    // From here on cx() returns null, which makes a rowChanged during the teardown return early.
    rt->mContext = nullptr;
    JS_DestroyContext(cx);  // finalizes every wrapper, which releases its live object
    rt->mWrappers.clear();
    while (rt->mLinked)  // finalizers unlinked them all; nothing may point at a gone wrapper
        rt->unlink(rt->mLinked);
    // Kept until now because finalizers run by JS_DestroyContext may still call unobserveRows.
    rt->mRows.reset();
    sRuntime = nullptr;
    delete rt;
}

void Runtime::updateWeakPointers(JSTracer* trc, void* data)
{
    auto* rt = static_cast<Runtime*>(data);
    for (LiveObject* object = rt->mLinked; object;) {
        auto& link = object->scriptLink();
        // Read before unlink, which clears the link.
        LiveObject* next = link.next;
        auto* wrapper = static_cast<JSObject*>(link.wrapper);
        // The collector may have moved the wrapper, in which case the new address is written back;
        // false means that it died.
        if (JS_UpdateWeakPointerAfterGCUnbarriered(trc, &wrapper))
            link.wrapper = wrapper;
        else
            rt->unlink(object);
        object = next;
    }
    for (auto it = rt->mWrappers.begin(); it != rt->mWrappers.end();) {
        if (!JS_UpdateWeakPointerAfterGC(trc, &it->second))
            it = rt->mWrappers.erase(it);
        else
            ++it;
    }
}

bool Runtime::interruptCallback(JSContext*)
{
    if (!sRuntime)
        return true;
    VlCore::Context::get()->call();
    // Returning false ends the running script without a catchable exception.
    return !sRuntime->stopPending();
}

bool Runtime::stopPending()
{
    // The innermost engine is the one passed to the context's check, and an answer of 0 requests
    // the stop. The flag then stays set until leaveScript empties the stack, so a stop found in a
    // nested script ends its callers too.
    if (!running.empty() && VlCore::Context::get()->check(running.back()) == 0)
        mStopRequested = true;
    if (mWatchdog->expired())
        mStopRequested = true;
    return mStopRequested;
}

void Runtime::enterScript(VlScript::Engine* engine, unsigned timeLimit)
{
    running.push_back(engine);
    mWatchdog->push(timeLimit);
}

void Runtime::leaveScript()
{
    mWatchdog->pop();
    running.pop_back();
    if (running.empty()) {
        mStopRequested = false;  // a stop ends the script that was running, not the next one
        mStopObserved = false;
    }
}

void Runtime::requestStop()
{
    // Set before the interrupt is requested, so that the callback it triggers already finds the
    // flag.
    mStopRequested = true;
    JS_RequestInterruptCallback(mContext);
}

JSObject* Runtime::scratchGlobal()
{
    // Made on first use and kept until stop. After a failure mScratch stays empty, so the next
    // call tries again.
    if (!mScratch) {
        static JSClass const scratchClass = {"scratch", JSCLASS_GLOBAL_FLAGS, &JS::DefaultGlobalClassOps,
            JS_NULL_CLASS_SPEC, JS_NULL_CLASS_EXT, JS_NULL_OBJECT_OPS};
        JS::RealmOptions options;
        JSObject* global = JS_NewGlobalObject(mContext, &scratchClass, nullptr, JS::FireOnNewGlobalHook, options);
        if (!global)
            return nullptr;
        mScratch = std::make_unique<JS::PersistentRootedObject>(mContext, global);
    }
    return mScratch->get();
}

JSObject* Runtime::findWrapper(LiveObject* object, JS::Realm* realm)
{
    // An object wrapped in a single realm is answered from its own link, without hashing.
    auto const& link = object->scriptLink();
    if (link.wrapper && link.realm == realm) {
        auto* wrapper = static_cast<JSObject*>(link.wrapper);
        JS::ExposeObjectToActiveJS(wrapper);  // the read barrier of a weak pointer
        return wrapper;
    }
    if (mWrappers.empty())
        return nullptr;
    auto it = mWrappers.find(WrapperKey {object, realm});
    return it == mWrappers.end() ? nullptr : it->second.get();
}

void Runtime::addWrapper(LiveObject* object, JS::Realm* realm, JSObject* wrapper)
{
    // If realm A wraps the object first and realm B second, A sits in the link and B in the table.
    // Once A's wrapper is gone the link is free for the next new wrapper, while B's stays in the
    // table, where findWrapper still looks.
    if (!object->scriptLink().wrapper)
        link(object, realm, wrapper);
    else
        mWrappers[WrapperKey {object, realm}] = wrapper;
}

void Runtime::link(LiveObject* object, JS::Realm* realm, JSObject* wrapper)
{
    auto& link = object->scriptLink();
    link.wrapper = wrapper;
    link.realm = realm;
    // New objects go to the head of the list; the back pointer lets unlink remove one without a
    // search.
    link.previous = nullptr;
    link.next = mLinked;
    if (mLinked)
        mLinked->scriptLink().previous = object;
    mLinked = object;
}

void Runtime::unlink(LiveObject* object)
{
    auto& link = object->scriptLink();
    if (link.previous)
        link.previous->scriptLink().next = link.next;
    else
        mLinked = link.next;
    if (link.next)
        link.next->scriptLink().previous = link.previous;
    // An empty link also marks the object as having no linked wrapper, which is what addWrapper
    // tests.
    link = LiveObject::ScriptLink {};
}

void Runtime::forgetWrapper(LiveObject* object, JS::Realm* realm, JSObject* wrapper)
{
    if (object->scriptLink().wrapper == wrapper) {
        unlink(object);
        return;
    }
    auto it = mWrappers.find(WrapperKey {object, realm});
    // The pointer is compared because a dead wrapper may already have been replaced by a new one
    // for the same object and realm, which must stay registered.
    if (it != mWrappers.end() && it->second.unbarrieredGet() == wrapper)
        mWrappers.erase(it);
}

void Runtime::observeRows(LiveObject* object, JS::Realm* realm)
{
    mRows->observe(object, realm);
}

void Runtime::unobserveRows(LiveObject* object, JS::Realm* realm)
{
    if (mRows)
        mRows->unobserve(object, realm);
}

std::uint32_t Runtime::keyForId(JSContext* cx, JS::HandleId id, std::string* name, bool* pinned)
{
    if (pinned)
        *pinned = false;
    if (!id.isString())
        return 0;
    auto bits = std::uint64_t(id.asRawBits());
    auto it = mAtomKeys.find(bits);
    // The table holds numbers only, so a caller that wants the name as well takes the long way
    // even on a hit.
    if (it != mAtomKeys.end() && !name) {
        if (pinned)
            *pinned = true;
        return it->second;
    }
    JSString* str = id.toString();
    String text;
    if (!toVlString(cx, str, text))
        return 0;
    std::string utf8 = text.encode();
    std::uint32_t key = internPropertyName(utf8);
    if (name)
        *name = utf8;
    if (it != mAtomKeys.end()) {
        if (pinned)
            *pinned = true;
    } else {
        // Only pinned atoms can key the cache: they are never collected, so their bits stay theirs.
        bool ascii = true;
        // The pinning call reads one character per byte, so a name with multi-byte UTF-8 would
        // yield a different atom.
        for (unsigned char c : utf8)
            ascii = ascii && c < 0x80;
        if (ascii) {
            if (JSString* atom = JS_AtomizeAndPinStringN(cx, utf8.data(), utf8.size())) {
                // Confirms that the pinned atom is the very one behind this id before its bits
                // become a cache key.
                if (JS::PropertyKey::fromPinnedString(atom).asRawBits() == id.asRawBits()) {
                    mAtomKeys.emplace(bits, key);
                    if (pinned)
                        *pinned = true;
                }
            }
        }
    }
    return key;
}

JS::PropertyKey Runtime::idForName(JSContext* cx, std::string const& name)
{
    JSString* pinned = JS_AtomizeAndPinStringN(cx, name.data(), name.size());
    return pinned ? JS::PropertyKey::fromPinnedString(pinned) : JS::PropertyKey::Void();
}

}  // namespace VlCore::detail
