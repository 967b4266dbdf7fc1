#include "js/Runtime.h"
#include "VlScript/Engine.h"
#include <cstdlib>

namespace VlCore::detail {

Runtime* Runtime::sRuntime = nullptr;

ObjectHandle::ObjectHandle(JSContext* cx, JSObject* object)
    : mRoot(std::make_unique<JS::PersistentRootedObject>(cx, object))
{
    Runtime::get()->addHandle(this);
}

ObjectHandle::~ObjectHandle()
{
    if (mRoot && Runtime::get())
        Runtime::get()->removeHandle(this);
}

void ObjectHandle::drop() { mRoot.reset(); }

bool Runtime::start()
{
    if (sRuntime)
        return true;
    static bool engineStarted = false;   // the engine can be started once per process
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
    JSContext* cx = JS_NewContext(64L * 1024 * 1024);
    if (!cx)
        return false;
    // The internal job queue must exist before the self-hosted code, or the debugger breaks.
    if (!js::UseInternalJobQueues(cx) || !JS::InitSelfHostedCode(cx)) {
        JS_DestroyContext(cx);
        return false;
    }
    sRuntime = new Runtime();
    sRuntime->mContext = cx;
    JS_AddWeakPointerZonesCallback(cx, &Runtime::updateWeakPointers, sRuntime);
    JS_AddInterruptCallback(cx, &Runtime::interruptCallback);
    return true;
}

void Runtime::stop()
{
    if (!sRuntime)
        return;
    Runtime* rt = sRuntime;
    for (auto* handle : rt->mHandles)
        handle->drop();
    rt->mHandles.clear();
    JS_RemoveWeakPointerZonesCallback(rt->mContext, &Runtime::updateWeakPointers);
    JSContext* cx = rt->mContext;
    rt->mContext = nullptr;
    JS_DestroyContext(cx);       // finalizes every wrapper, which releases its live object
    rt->mWrappers.clear();
    sRuntime = nullptr;
    delete rt;
}

void Runtime::updateWeakPointers(JSTracer* trc, void* data)
{
    auto* rt = static_cast<Runtime*>(data);
    for (auto it = rt->mWrappers.begin(); it != rt->mWrappers.end();) {
        if (!JS_UpdateWeakPointerAfterGC(trc, &it->second))
            it = rt->mWrappers.erase(it);
        else
            ++it;
    }
}

bool Runtime::interruptCallback(JSContext*)
{
    // Returning false ends the running script without a catchable exception.
    return !(sRuntime && sRuntime->stopRequested);
}

JSObject* Runtime::findWrapper(LiveObject* object, JS::Realm* realm)
{
    auto it = mWrappers.find(WrapperKey{object, realm});
    return it == mWrappers.end() ? nullptr : it->second.get();
}

void Runtime::addWrapper(LiveObject* object, JS::Realm* realm, JSObject* wrapper)
{
    mWrappers[WrapperKey{object, realm}] = wrapper;
}

void Runtime::forgetWrapper(LiveObject* object, JS::Realm* realm, JSObject* wrapper)
{
    auto it = mWrappers.find(WrapperKey{object, realm});
    if (it != mWrappers.end() && it->second.unbarrieredGet() == wrapper)
        mWrappers.erase(it);
}

std::uint32_t Runtime::keyForId(JSContext* cx, JS::HandleId id, std::string* name, bool* pinned)
{
    if (pinned)
        *pinned = false;
    if (!id.isString())
        return 0;
    auto bits = std::uint64_t(id.asRawBits());
    auto it = mAtomKeys.find(bits);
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
        for (unsigned char c : utf8)
            ascii = ascii && c < 0x80;
        if (ascii) {
            if (JSString* atom = JS_AtomizeAndPinStringN(cx, utf8.data(), utf8.size())) {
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

} // namespace VlCore::detail
