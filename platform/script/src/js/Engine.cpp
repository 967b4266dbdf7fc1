/*
 * Keeps the list of live engines and runs scripts and script functions in them on one shared
 * SpiderMonkey context. Text goes through evaluate to run, while calls from native code use
 * callFunction or invokeScriptFunction. Each path enters the right realm, marks the engine as
 * running, converts values between Variant and JS::Value, and turns a thrown exception into an
 * Error and a code. The list of running engines in Runtime is what getCurrent, isRunning, stop and
 * stopRequested go by. An engine starts in createEngine and must end through release, which undoes
 * its parts in a fixed order.
 */
#include "js/EngineImpl.h"
#include "js/DebugSession.h"
#include "VlScript/Debugger.h"
#include "Bridge.h"
#include "VlCore/Broadcaster.h"
#include "VlScript/FileDisp.h"
#include <js/Array.h>
#include <algorithm>

namespace VlScript {

using namespace VlCore;
using namespace VlCore::detail;

namespace {

// Holds only engines whose global exists: createEngine adds an engine once it is complete, and
// release removes it before resetting the global. invalidateClassAll relies on this when it uses
// each global unchecked.
std::vector<Engine*>& engines()
{
    static std::vector<Engine*> all;
    return all;
}

// Numbers start at 1 and are not handed out again after a release. A failed creation uses one up
// too: if the second attempt fails, the next engine gets 3.
int nextEngineID()
{
    static int next = 1;
    return next++;
}

}  // namespace

// Uses Runtime::get() unchecked, so a caller must first know that the runtime is there, as the
// callers here do by testing Runtime::cx(). The destructor undoes the entry on every way out,
// early error returns included.
RunningScope::RunningScope(Engine* engine, unsigned timeLimit)
{
    Runtime::get()->enterScript(engine, timeLimit);
}

RunningScope::~RunningScope()
{
    Runtime::get()->leaveScript();
}

Engine::Engine() : mImpl(std::make_unique<Impl>())
{
    mImpl->self = this;
}

// Defined here because Impl must be a complete type where its unique_ptr is destroyed.
Engine::~Engine() = default;

Engine* Engine::createEngine(std::uint32_t type)
{
    JSContext* cx = Runtime::cx();
    if (!cx)
        return nullptr;
    auto* engine = new Engine();
    Impl* impl = engine->mImpl.get();
    impl->type = type;
    impl->id = nextEngineID();
    JSObject* global = newGlobalObject(cx, impl);
    if (!global) {
        // The context is shared by all engines, so an exception left pending would show up in an
        // unrelated later call.
        JS_ClearPendingException(cx);
        delete engine;
        return nullptr;
    }
    impl->global = std::make_unique<JS::PersistentRootedObject>(cx, global);
    impl->globalLive = new GlobalLiveObject();
    engines().push_back(engine);
    return engine;
}

// Ends the engine and frees the object itself, so the caller's pointer is dead afterwards.
// Listeners are told while the engine is still listed and whole.
void Engine::release()
{
    // Listeners drop what they keep for the engine before it goes.
    Broadcaster::get().broadcast(kNoticeEngineDeleted, this);
    auto& all = engines();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
    mImpl->debug.reset();
    JSContext* cx = Runtime::cx();
    if (cx && mImpl->global) {
        JSAutoRealm realm(cx, mImpl->global->get());
        // The realm can outlive the engine while anything still holds its objects, so its private
        // pointer must not keep pointing at engine data about to be deleted.
        JS::SetRealmPrivate(js::GetContextRealm(cx), nullptr);
    }
    // These persistent roots keep script objects alive, so they have to go before the collection
    // at the end can free anything.
    mImpl->liveCache.reset();
    mImpl->livePrototype.reset();
    mImpl->global.reset();
    if (mImpl->globalLive)
        mImpl->globalLive->release();
    mImpl->globalLive = nullptr;
    // No member may be touched after this; the collection below needs only the local cx.
    delete this;
    // Collect now, so that live objects the engine's scripts held are released with it.
    if (cx)
        JS_GC(cx);
}

Engine* Engine::findEngine(String const& name)
{
    // Names need not be unique; among engines of the same name the one created first is found.
    for (auto* engine : engines())
        if (engine->mImpl->name == name)
            return engine;
    return nullptr;
}

std::vector<Engine*> Engine::getAll()
{
    // Returns a copy of the list, so releasing an engine while looping over it does not disturb
    // the loop, though the released engine's pointer in the copy is dead.
    return engines();
}

Engine* Engine::getCurrent()
{
    Runtime* rt = Runtime::get();
    return rt && !rt->running.empty() ? rt->running.back() : nullptr;
}

Engine* Engine::findByID(int id)
{
    for (auto* engine : engines())
        if (engine->mImpl->id == id)
            return engine;
    return nullptr;
}

// Drops the class's factory object, then the global property of that name in each engine. A failed
// deletion is cleared and passed over, so the remaining engines still get their turn.
void Engine::invalidateClassAll(String const& className)
{
    LiveObject* classObject = LiveObject::getFactory(className);
    if (classObject)
        classObject->invalidate();
    JSContext* cx = Runtime::cx();
    if (!cx)
        return;
    std::string name = className.encode();
    for (auto* engine : engines()) {
        JS::RootedObject global(cx, engine->mImpl->global->get());
        JSAutoRealm realm(cx, global);
        JS_DeleteProperty(cx, global, name.c_str());
        JS_ClearPendingException(cx);
    }
}

void Engine::setName(String const& name)
{
    mImpl->name = name;
}
String const& Engine::getName() const
{
    return mImpl->name;
}
int Engine::getID() const
{
    return mImpl->id;
}
std::uint32_t Engine::getType() const
{
    return mImpl->type;
}

// Returns 0 on success, otherwise the error's code, which getLastError also holds. The unnamed
// flags argument is ignored.
int Engine::evaluate(
    String const& text, Variant* result, std::uint32_t, String const& fileName, int firstLine, unsigned timeLimit)
{
    JSContext* cx = Runtime::cx();
    if (!cx) {
        mImpl->lastError.push(1, String("The scripting core is not running"));
        mImpl->lastSucceeded = false;
        return 1;
    }
    // Has to be read before run, which marks this engine as running. It concerns this engine
    // alone: a script of another engine that evaluates text here still starts a top-level script,
    // while a nested evaluate on the same engine leaves currentScript alone and does not notify
    // the debugger.
    bool const outermost = !isRunning();
    bool const debugged = mImpl->debugger && mImpl->debugLevel > 0;
    if (debugged) {
        // Made before the script compiles, so that its breakpoints are set as it does.
        if (DebugSession* session = mImpl->debugSession())
            session->syncProfiling();
    } else if (mImpl->debug) {
        // A session made earlier stays after debugging is switched off, so its function timing
        // must still follow the profiling level.
        mImpl->debug->syncProfiling();
    }
    if (outermost)
        mImpl->currentScript = ScriptInfo {fileName, text};
    int const code = run(text, result, fileName, firstLine, timeLimit);
    // The debugger hears of the end of each top-level script.
    if (outermost && mImpl->debugger)
        mImpl->debugger->stop(this);
    return code;
}

// Expects a live runtime, which evaluate has checked. A result that cannot be converted counts as
// a failed script, even though the script itself ran to its end.
int Engine::run(String const& text, Variant* result, String const& fileName, int firstLine, unsigned timeLimit)
{
    JSContext* cx = Runtime::cx();
    JSAutoRealm realm(cx, mImpl->global->get());
    RunningScope running(this, timeLimit);
    std::string file = fileName.encode();
    JS::CompileOptions options(cx);
    // The options keep the pointer to the file name, so the encoded string must live until
    // evaluation is over. Line numbers below 1 become 1: 0 and -5 both give 1, while 40 stays 40.
    options.setFileAndLine(file.c_str(), unsigned(firstLine > 0 ? firstLine : 1));
    JS::SourceText<char16_t> source;
    JS::RootedValue value(cx);
    // Borrowed means that the characters are not copied, so text must stay unchanged during the
    // call.
    bool ok = source.init(cx, text.data(), text.length(), JS::SourceOwnership::Borrowed)
        && JS::Evaluate(cx, options, source, &value);
    if (ok && result)
        ok = toVariant(cx, value, *result);
    if (ok) {
        mImpl->lastError.clear();
        mImpl->lastSucceeded = true;
        return 0;
    }
    mImpl->lastError.clear();
    takePendingError(cx, mImpl->lastError);
    mImpl->lastSucceeded = false;
    return mImpl->lastError.getCode();
}

bool Engine::succeeded() const
{
    return mImpl->lastSucceeded;
}
Error const& Engine::getLastError() const
{
    return mImpl->lastError;
}

void Engine::clearError()
{
    mImpl->lastError.clear();
    mImpl->lastSucceeded = true;
}

// Returns 24 when there is no runtime or the value is no function, 1 when a conversion fails, and
// the error's code when the function throws. Only a throw changes the last error, so callers
// should go by the returned code and not by succeeded().
int Engine::callFunction(Variant const& function, Array const& arguments, Variant* result)
{
    JSContext* cx = Runtime::cx();
    if (!cx || !function.isFunction())
        return 24;
    JSAutoRealm realm(cx, mImpl->global->get());
    RunningScope running(this);
    JS::RootedValue fun(cx);
    // Converting an argument can allocate and so trigger a collection; the rooted vector keeps the
    // values already converted alive.
    JS::RootedValueVector args(cx);
    JS::RootedValue item(cx), rval(cx);
    if (!toValue(cx, function, &fun))
        return 1;
    for (std::size_t i = 0; i < arguments.length(); ++i)
        if (!toValue(cx, arguments[i], &item) || !args.append(item))
            return 1;
    if (!JS::Call(cx, JS::UndefinedHandleValue, fun, JS::HandleValueArray(args), &rval)) {
        mImpl->lastError.clear();
        takePendingError(cx, mImpl->lastError);
        mImpl->lastSucceeded = false;
        return mImpl->lastError.getCode();
    }
    if (result && !toVariant(cx, rval, *result))
        return 1;
    return 0;
}

namespace {

// How many entries an array conversion takes between two looks at a stop request.
constexpr std::size_t kEntriesBetweenStopChecks = 4096;

// Runs use(cx, array, length) in the realm of a script array object, with the length it claims
// (its entries may be holes); false for no array.
template <class Use>
bool withScriptArray(Variant const& value, Use use)
{
    JSContext* cx = Runtime::cx();
    JSObject* object = value.getObjectHandle() ? value.getObjectHandle()->get() : nullptr;
    if (!cx || !object)
        return false;
    // Enters the array's own realm, since the array may come from any engine and no engine is
    // passed in.
    JSAutoRealm realm(cx, object);
    JS::RootedObject array(cx, object);
    uint32_t length = 0;
    if (!JS::GetArrayLength(cx, array, &length)) {
        JS_ClearPendingException(cx);
        return false;
    }
    return use(cx, array, length);
}

}  // namespace

bool Engine::arrayLength(Variant const& scriptArray, std::size_t& length)
{
    return withScriptArray(scriptArray, [&](JSContext*, JS::HandleObject, uint32_t claimed) {
        length = claimed;
        return true;
    });
}

// Copies at most max entries from index start: with length 10, start 2 and max 3 it takes entries
// 2, 3 and 4. A start at or past the end gives an empty array and true. On false, out may hold the
// entries copied so far, or its old content if the value was no array.
bool Engine::toArray(Variant const& scriptArray, Array& out, std::size_t start, std::size_t max)
{
    return withScriptArray(scriptArray, [&](JSContext* cx, JS::HandleObject array, uint32_t length) {
        out = Array();
        JS::RootedValue item(cx);
        // Comparing i - start with max, instead of i with start + max, avoids overflow when max is
        // the largest size_t.
        for (std::size_t i = start; i < length && i - start < max; ++i) {
            // This loop is native code, and a claimed length can be huge with few real entries, so
            // it must look for stop requests itself. The first look comes at offset 4095, the next
            // at 8191.
            if ((i - start) % kEntriesBetweenStopChecks == kEntriesBetweenStopChecks - 1 && stopRequested())
                return false;
            Variant value;
            if (!JS_GetElement(cx, array, uint32_t(i), &item) || !toVariant(cx, item, value)) {
                JS_ClearPendingException(cx);
                return false;
            }
            out.push(value);
        }
        return true;
    });
}

// Does nothing when no engine is running, so a request made too early does not reach a later
// script.
void Engine::stop()
{
    Runtime* rt = Runtime::get();
    if (!rt || rt->running.empty())
        return;
    rt->requestStop();
}

// A true answer also records that the stop was observed, so ask only where the work will then be
// given up, as toArray does.
bool Engine::stopRequested()
{
    Runtime* rt = Runtime::get();
    if (!rt || rt->running.empty() || !rt->stopPending())
        return false;
    rt->noteStopObserved();
    return true;
}

// Searches the whole running list, so an engine whose script has called into another engine still
// counts as running; getCurrent gives only the last one.
bool Engine::isRunning() const
{
    Runtime* rt = Runtime::get();
    return rt && std::find(rt->running.begin(), rt->running.end(), this) != rt->running.end();
}

// Runs queued jobs such as promise reactions, then lets the collector decide whether to work. It
// returns early while this engine is running, so that jobs do not cut into its script.
void Engine::idle()
{
    JSContext* cx = Runtime::cx();
    if (!cx || isRunning())
        return;
    JSAutoRealm realm(cx, mImpl->global->get());
    js::RunJobs(cx);
    JS_MaybeGC(cx);
}

void Engine::setFileDispatcher(FileDisp* dispatcher)
{
    mImpl->fileDispatcher = dispatcher;
}
FileDisp* Engine::getFileDispatcher() const
{
    return mImpl->fileDispatcher;
}
void Engine::setDebugger(Debugger* debugger)
{
    mImpl->debugger = debugger;
}
Debugger* Engine::getDebugger() const
{
    return mImpl->debugger;
}
void Engine::setDebugLevel(int level)
{
    mImpl->debugLevel = level;
}
int Engine::getDebugLevel() const
{
    return mImpl->debugLevel;
}
// Only stores the level; a debug session picks it up through syncProfiling at the next evaluate.
void Engine::setProfilingLevel(int level)
{
    mImpl->profilingLevel = level;
}
int Engine::getProfilingLevel() const
{
    return mImpl->profilingLevel;
}
void Engine::setDebugFlags(std::uint32_t flags)
{
    mImpl->debugFlags = flags;
}
std::uint32_t Engine::getDebugFlags() const
{
    return mImpl->debugFlags;
}

// Each pointer is cast to its interface before becoming void*, because the base parts of Impl lie
// at different addresses; callers must cast back to exactly that interface. Asking for the debug
// interface may create the session, and gives null if that fails.
void* Engine::getInterface(std::uint32_t code)
{
    switch (code) {
    case kLiveAPI:
        return static_cast<LiveAPI*>(mImpl.get());
    case kParserAPI:
        return static_cast<ParserAPI*>(mImpl.get());
    case kDebugAPI:
        return static_cast<DebugAPI*>(mImpl->debugSession());
    default:
        return nullptr;
    }
}

LiveAPI* Engine::getLiveAPI()
{
    return mImpl.get();
}

}  // namespace VlScript

namespace VlCore::detail {

// Calls a script function with self as its this value, in the function's own realm, whichever
// engine that belongs to. If the realm has no engine, the call goes ahead without marking one as
// running. Failures go to the caller's error and the returned code, not to the engine's last
// error.
int invokeScriptFunction(
    LiveObject* self, Variant const& function, Array const& arguments, Variant& result, Error* error)
{
    JSContext* cx = Runtime::cx();
    JSObject* funObj = function.getObjectHandle() ? function.getObjectHandle()->get() : nullptr;
    if (!cx || !funObj)
        return 24;
    JSAutoRealm realm(cx, funObj);
    auto* impl = VlScript::Engine::Impl::ofRealm(js::GetContextRealm(cx));
    std::unique_ptr<VlScript::RunningScope> running;
    if (impl)
        running = std::make_unique<VlScript::RunningScope>(impl->self);
    JS::RootedValue fun(cx, JS::ObjectValue(*funObj));
    JS::RootedValue thisv(cx), item(cx), rval(cx);
    JS::RootedValueVector args(cx);
    Variant selfValue;
    selfValue.setLiveObject(self);
    if (!toValue(cx, selfValue, &thisv))
        return 1;
    for (std::size_t i = 0; i < arguments.length(); ++i)
        if (!toValue(cx, arguments[i], &item) || !args.append(item))
            return 1;
    if (!JS::Call(cx, thisv, fun, JS::HandleValueArray(args), &rval)) {
        Error failure;
        // Taken even when the caller passed no error, because the exception must leave the context
        // and its code is still returned.
        takePendingError(cx, failure);
        if (error)
            *error = failure;
        return failure.getCode();
    }
    return toVariant(cx, rval, result) ? 0 : 1;
}

// Gives the file name of the innermost script code on the stack, or an empty string when no engine
// is running or no script called in.
String currentScriptFile()
{
    JSContext* cx = Runtime::cx();
    if (!cx || Runtime::get()->running.empty())
        return String();
    JS::AutoFilename file;
    if (!JS::DescribeScriptedCaller(cx, &file) || !file.get())
        return String();
    return String(file.get());
}

}  // namespace VlCore::detail
