/*
 * Runs the debugger script in a global of its own beside an engine and translates between it and
 * native callers. start() evaluates the prelude and keeps the state object it returns; later calls
 * reach that object through callState(), with callText() and stateXML() on top for text and XML
 * answers. When a hook stops the script, pauseNative() finds the session and enterBreak() hands
 * control to the attached debugger. Commands given meanwhile are stored, and take effect when the
 * debugger returns. Arguments for the state object must be made in the debugger's realm, so
 * callers enter it first.
 */
#include "js/DebugSession.h"
#include "js/DebugPrelude.h"
#include "js/EngineImpl.h"
#include "VlScript/Debugger.h"
#include <js/Debug.h>
#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstring>
#include <limits>
#include <optional>

namespace VlScript {

using namespace VlCore;
using namespace VlCore::detail;

namespace {

JSClass const kDebuggerGlobalClass = {"DebuggerGlobal", JSCLASS_GLOBAL_FLAGS, &JS::DefaultGlobalClassOps,
    JS_NULL_CLASS_SPEC, JS_NULL_CLASS_EXT, JS_NULL_OBJECT_OPS};

// The live sessions, found by the compartment their break routine is called from.
std::vector<DebugSession*>& sessions()
{
    // Local to the function, so the list exists from its first use on, whatever order other
    // statics are set up in.
    static std::vector<DebugSession*> all;
    return all;
}

// A steady clock does not jump when the system time is changed, so the differences the prelude
// takes cannot turn negative. Its starting point has no meaning of its own.
bool nowNative(JSContext*, unsigned argc, JS::Value* vp)
{
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    auto now = std::chrono::steady_clock::now().time_since_epoch();
    args.rval().setDouble(double(std::chrono::duration_cast<std::chrono::microseconds>(now).count()));
    return true;
}

String typeNameOf(Variant const& value)
{
    switch (value.getType()) {
    case Variant::kUndefined:
        return String("undefined");
    case Variant::kNull:
        return String("null");
    case Variant::kBool:
        return String("boolean");
    case Variant::kNumber:
        return String("number");
    case Variant::kString:
        return String("string");
    // Live objects, script objects and arrays share this name.
    default:
        return String("object");
    }
}

// A breakpoint's line: decimal digits only, from 1 to the largest line the interface takes.
std::optional<int> breakpointLine(String const& text)
{
    std::string const digits = text.encode();
    int line = 0;
    // from_chars skips no blanks and accepts no plus sign. "12a" stops early and fails the end
    // check, "-5" parses but is below 1, and an empty or too large number sets failure. Leading
    // zeros pass: "007" is 7.
    auto const [end, failure] = std::from_chars(digits.data(), digits.data() + digits.size(), line);
    if (failure != std::errc() || end != digits.data() + digits.size() || line < 1)
        return std::nullopt;
    return line;
}

}  // namespace

void DebugSessionDeleter::operator()(DebugSession* session) const
{
    delete session;
}

// Creates the session on first demand. If that fails the member stays empty, so the result may be
// null and the next call tries again.
DebugSession* Engine::Impl::debugSession()
{
    if (!debug)
        debug.reset(DebugSession::create(self).release());
    return debug.get();
}

// Callers receive a fully started session or null; one that failed half-way is destroyed here,
// before it was entered in the list of sessions.
std::unique_ptr<DebugSession> DebugSession::create(Engine* engine)
{
    std::unique_ptr<DebugSession> session(new DebugSession(engine));
    if (!session->start())
        return nullptr;
    return session;
}

// Each step needs the one before it: global, Debugger class, prelude function, then the call that
// makes the state object. Failures after the global exists clear the pending exception, so that it
// does not surface in script that runs later.
bool DebugSession::start()
{
    JSContext* cx = Runtime::cx();
    if (!cx || !mEngine->impl()->global)
        return false;
    JS::RealmOptions options;
    // A Debugger cannot watch a global in its own compartment. The separate one also lets
    // pauseNative() tell which session called it.
    options.creationOptions().setNewCompartmentAndZone();
    JS::RootedObject global(
        cx, JS_NewGlobalObject(cx, &kDebuggerGlobalClass, nullptr, JS::FireOnNewGlobalHook, options));
    if (!global)
        return false;
    // The rooted local ends with this function; the persistent root keeps the global alive for as
    // long as the session needs it.
    mGlobal = std::make_unique<JS::PersistentRootedObject>(cx, global);
    JSAutoRealm realm(cx, global);
    // The standard classes of this global are made when its code first names them (its class
    // resolves them), not all at once: a session starts with the first debugged script.
    if (!JS_DefineDebuggerObject(cx, global)) {
        JS_ClearPendingException(cx);
        return false;
    }
    JS::CompileOptions compile(cx);
    compile.setFileAndLine("debugger", 1);
    JS::SourceText<mozilla::Utf8Unit> source;
    JS::RootedValue setup(cx);
    char const* text = kDebugPrelude;
    // The prelude is a constant that outlives the compilation, so the engine borrows the text and
    // does not free it. The text is a function in parentheses, so evaluating it yields that
    // function without running it.
    if (!source.init(cx, text, std::strlen(text), JS::SourceOwnership::Borrowed)
        || !JS::Evaluate(cx, compile, source, &setup) || !setup.isObject()) {
        JS_ClearPendingException(cx);
        return false;
    }
    // The engine's global belongs to another compartment and has to be wrapped before code in this
    // realm can hold it; the prelude passes the wrapper to addDebuggee.
    JS::RootedObject target(cx, mEngine->impl()->global->get());
    JSFunction* pause = JS_NewFunction(cx, &DebugSession::pauseNative, 0, 0, "pause");
    JSFunction* now = JS_NewFunction(cx, &nowNative, 0, 0, "now");
    if (!pause || !now || !JS_WrapObject(cx, &target)) {
        JS_ClearPendingException(cx);
        return false;
    }
    // The order matches the prelude's parameters: target, pauseNative, nowNative.
    JS::RootedValueArray<3> args(cx);
    args[0].setObject(*target);
    args[1].setObject(*JS_GetFunctionObject(pause));
    args[2].setObject(*JS_GetFunctionObject(now));
    JS::RootedValue state(cx);
    if (!JS::Call(cx, JS::UndefinedHandleValue, setup, args, &state) || !state.isObject()) {
        JS_ClearPendingException(cx);
        return false;
    }
    // Set last, since callState() and callText() take a non-null mState as the sign that the
    // session can be used. The same goes for joining the list.
    mState = std::make_unique<JS::PersistentRootedObject>(cx, &state.toObject());
    sessions().push_back(this);
    return true;
}

// Leaves the list first, so a break that still arrives finds no session and the script goes on.
// Then the script side lets go of its debuggees, and last the roots are dropped, which the call
// before still needs. A second call finds nothing left to do.
void DebugSession::shutdown()
{
    auto& all = sessions();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
    if (mState && Runtime::cx()) {
        JS::RootedValue ignored(Runtime::cx());
        callState("shutdown", JS::HandleValueArray::empty(), &ignored);
    }
    mState.reset();
    mGlobal.reset();
}

// A native function runs in the compartment it was made in, here that of the debugger global, so
// comparing compartments finds the session. With no match the answer is 0, on which the prelude
// drops its stepping hooks and lets the script continue.
bool DebugSession::pauseNative(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    JS::Compartment* here = js::GetContextCompartment(cx);
    DebugSession* session = nullptr;
    for (auto* candidate : sessions())
        if (candidate->mGlobal && JS::GetCompartment(candidate->mGlobal->get()) == here)
            session = candidate;
    args.rval().setInt32(session ? session->enterBreak() : 0);
    return true;
}

// Holds the script until debugger->start() returns, and answers the command to go on with. While
// mPaused is set, command() stores codes and evaluate() works in the selected frame. Without a
// debugger, or with a debug level of 0 or less, it answers 0 at once.
int DebugSession::enterBreak()
{
    Debugger* debugger = mEngine->getDebugger();
    if (!debugger || mEngine->getDebugLevel() <= 0)
        return 0;
    mPaused = true;
    mContextLevel = 0;
    // Cleared before the debugger starts, so that a command from an earlier break cannot decide
    // this one.
    mPendingCommand = 0;
    debugger->start(mEngine);
    mPaused = false;
    mContextLevel = 0;
    int code = mPendingCommand;
    mPendingCommand = 0;
    // A debugger that went away without a command lets the script go on.
    return code != 0 && mEngine->getDebugLevel() > 0 ? code : kContinue;
}

// Calls one method of the prelude's state object. Both args and result belong to the debugger's
// compartment, so callers must be in its realm when they build the one and read the other. An
// exception is cleared and reported as false, which keeps it out of the debugged script.
bool DebugSession::callState(char const* method, JS::HandleValueArray args, JS::MutableHandleValue result)
{
    JSContext* cx = Runtime::cx();
    if (!cx || !mState)
        return false;
    JSAutoRealm realm(cx, mGlobal->get());
    JS::RootedObject state(cx, mState->get());
    if (!JS_CallFunctionName(cx, state, method, args, result)) {
        JS_ClearPendingException(cx);
        return false;
    }
    return true;
}

// Passes every argument as a string and turns the answer into one. Methods that compare numbers
// strictly, such as setBreakpoint, therefore go through callState() with real numbers. text may be
// null if the answer does not matter.
bool DebugSession::callText(char const* method, std::vector<String> const& args, String* text)
{
    JSContext* cx = Runtime::cx();
    if (!cx || !mState)
        return false;
    JSAutoRealm realm(cx, mGlobal->get());
    // A rooted vector, because each new string may start a collection while earlier ones wait
    // here.
    JS::RootedValueVector values(cx);
    for (auto const& arg : args) {
        JSString* str = toJSString(cx, arg);
        if (!str || !values.append(JS::StringValue(str)))
            return false;
    }
    JS::RootedValue result(cx);
    if (!callState(method, JS::HandleValueArray(values), &result))
        return false;
    if (text) {
        JS::RootedString str(cx, JS::ToString(cx, result));
        if (!str || !toVlString(cx, str, *text)) {
            JS_ClearPendingException(cx);
            return false;
        }
    }
    return true;
}

// Asks the state object for XML and parses it. A reply whose root is "error" becomes an entry in
// error and a null result. A break report also contains an error element, but below its root, so
// it is not mistaken for a failure.
std::unique_ptr<XML> DebugSession::stateXML(char const* method, std::vector<String> const& args, Error& error)
{
    String text;
    if (!callText(method, args, &text)) {
        error.push(1, String("The debug interface failed"));
        return nullptr;
    }
    auto xml = XML::parse(text, error);
    if (xml && xml->getName() == String("error")) {
        error.push(1, xml->getText());
        return nullptr;
    }
    return xml;
}

// Returns 0 when the code is accepted, otherwise a number that executeXML() pushes as the error.
// During a break the code is stored, and a later one replaces it until the debugger returns.
int DebugSession::command(int code, bool)
{
    switch (code) {
    case kContinue:
    case kStop:
    case kHalt:
    case kStepInto:
    case kStepOver:
    case kStepOut:
        break;
    default:
        return 32;
    }
    if (mPaused) {
        mPendingCommand = code;
        return 0;
    }
    // Outside a break two codes act: one asks the prelude to pause at the next statement, the
    // other stops a running engine. The step and continue codes are accepted without effect, as
    // there is nothing to resume.
    if (code == kStop)
        callText("requestPause", {}, nullptr);
    else if (code == kHalt && mEngine->isRunning())
        mEngine->stop();
    return 0;
}

// Chooses by the name of the root element, and leaves names it does not know to
// executeStaticXML(). Null means failure, with the reason in error.
std::unique_ptr<XML> DebugSession::executeXML(XML const& request, Error& error)
{
    String const name = request.getName();
    if (name == String("get-break"))
        return stateXML("breakXML", {}, error);
    // The limit travels as text and the prelude compares it as a number, so a missing max arrives
    // empty, counts as 0 and sets no limit.
    if (name == String("get-properties"))
        return stateXML("propertiesXML",
            {request.getAttribute(String("object")), request.getAttribute(String("exclude")),
                request.getAttribute(String("max"))},
            error);
    if (name == String("get-breakpoints"))
        return stateXML("breakpointsXML", {}, error);
    if (name == String("breakpoints")) {
        // Every line is checked before any breakpoint changes: a refused request changes nothing.
        auto const requested = request.findAll(String("breakpoint"));
        // Filled in step with requested, so the index i below pairs each element with its checked
        // line.
        std::vector<int> lines;
        for (auto const* bp : requested) {
            String const text = bp->getAttribute(String("line"));
            auto const line = breakpointLine(text);
            if (!line) {
                error.push(kErrBadArgument,
                    String("Breakpoint line must be a whole number from 1 to ")
                        + String(std::to_string(std::numeric_limits<int>::max())) + String(": ") + text);
                return nullptr;
            }
            lines.push_back(*line);
        }
        // The request gives the complete new set, so the old breakpoints go first. The reply is
        // read back from the prelude, which keeps a repeated file and line once.
        clearBreakpoints();
        for (std::size_t i = 0; i < requested.size(); ++i)
            setBreakpoint(requested[i]->getAttribute(String("file")), lines[i]);
        return stateXML("breakpointsXML", {}, error);
    }
    static struct {
        char const* name;
        int code;
    } const kRunCommands[] = {{"continue", kContinue}, {"break", kStop}, {"halt", kHalt}, {"stepinto", kStepInto},
        {"stepover", kStepOver}, {"stepout", kStepOut}};
    // Stays 0 unless the request name is in the table. A name found there supplies the code and
    // overrules a code attribute.
    int named = 0;
    for (auto const& row : kRunCommands)
        if (name == String(row.name))
            named = row.code;
    if (name == String("run-command") || named) {
        String code = request.getAttribute(String("code"));
        // For run-command the first character of the attribute is the code, and an empty attribute
        // gives 0.
        int result = command(named ? named : code.empty() ? 0 : int(code[0]), true);
        if (result != 0) {
            error.push(result);
            return nullptr;
        }
        return std::make_unique<XML>(name);
    }
    if (name == String("eval")) {
        // Tests for presence and not for empty text, so an empty expression attribute still wins
        // over the element's content.
        String text = request.hasAttribute(String("expression")) ? request.getAttribute(String("expression"))
                                                                 : request.getText();
        Variant value;
        if (evaluate(text, value, error) != 0)
            return nullptr;
        auto reply = std::make_unique<XML>(String("eval"));
        reply->setAttribute(String("type"), typeNameOf(value));
        reply->setText(value.toString());
        return reply;
    }
    return executeStaticXML(request, error);
}

// Outside a break the engine evaluates the text itself. During one, the prelude evaluates it in
// the frame chosen by setContextLevel(), so local variables can be seen. Returns 0 with result
// set, or a non-zero code with error filled.
int DebugSession::evaluate(String const& text, Variant& result, Error& error)
{
    if (!mPaused) {
        int code = mEngine->evaluate(text, &result, kEvalResult);
        if (code != 0)
            error = mEngine->getLastError();
        return code;
    }
    JSContext* cx = Runtime::cx();
    JSAutoRealm realm(cx, mGlobal->get());
    JS::RootedValueArray<1> args(cx);
    JSString* str = toJSString(cx, text);
    if (!str) {
        JS_ClearPendingException(cx);
        error.push(1);
        return 1;
    }
    args[0].setString(str);
    JS::RootedValue outcome(cx);
    if (!callState("evalValue", args, &outcome) || !outcome.isObject()) {
        error.push(1, String("The debug interface failed"));
        return 1;
    }
    JS::RootedObject record(cx, &outcome.toObject());
    // The record has a value on success, or a code and message on failure. An absent property
    // reads as undefined, so all four can be fetched before ok is looked at.
    JS::RootedValue ok(cx), value(cx), code(cx), message(cx);
    if (!JS_GetProperty(cx, record, "ok", &ok) || !JS_GetProperty(cx, record, "value", &value)
        || !JS_GetProperty(cx, record, "code", &code) || !JS_GetProperty(cx, record, "message", &message)) {
        JS_ClearPendingException(cx);
        error.push(1);
        return 1;
    }
    if (!ok.toBoolean()) {
        String text16;
        if (message.isString())
            toVlString(cx, message.toString(), text16);
        // A code that is missing or 0 becomes 1, because 0 would tell the caller that the
        // evaluation had succeeded.
        int number = code.isNumber() ? int(code.toNumber()) : 1;
        error.push(number ? number : 1, text16);
        return error.getCode();
    }
    // Back in the engine's compartment the value is the engine's own again.
    JSAutoRealm engineRealm(cx, mEngine->impl()->global->get());
    // The value comes from the debugger's compartment and must be wrapped for this realm before
    // toVariant() may look at it.
    if (!JS_WrapValue(cx, &value) || !toVariant(cx, value, result)) {
        JS_ClearPendingException(cx);
        error.push(1);
        return 1;
    }
    return 0;
}

std::vector<ProfilerData> DebugSession::getProfilerData() const
{
    String text;
    std::vector<ProfilerData> out;
    if (!const_cast<DebugSession*>(this)->callText("profileText", {}, &text))
        return out;
    String rest = text;
    while (!rest.empty()) {
        String line = rest.split(u'\n');
        // Splitting an emptied line gives empty strings, so missing fields end up as 0 or empty
        // text and the loop needs no check.
        String fields[5];
        for (auto& field : fields)
            field = line.split(u'\t');
        ProfilerData record;
        record.line = std::uint32_t(std::strtoul(fields[0].encode().c_str(), nullptr, 10));
        record.microseconds = std::strtoull(fields[1].encode().c_str(), nullptr, 10);
        record.calls = std::uint32_t(std::strtoul(fields[2].encode().c_str(), nullptr, 10));
        record.function = fields[3];
        record.script = fields[4];
        out.push_back(record);
    }
    return out;
}

// The start times go as well, so a function running at this moment is not counted when it returns.
void DebugSession::resetProfilerData()
{
    callText("resetProfile", {}, nullptr);
}

ScriptInfo DebugSession::getScript() const
{
    return mEngine->impl()->currentScript;
}

// The line in the frame chosen by setContextLevel(). Outside a break the prelude has no frame and
// answers 0, and a failed call leaves the text empty, which atoi reads as 0 too.
int DebugSession::getSourceLine() const
{
    String text;
    const_cast<DebugSession*>(this)->callText("frameLine", {}, &text);
    return std::atoi(text.encode().c_str());
}

String DebugSession::getSourceFile() const
{
    String text;
    const_cast<DebugSession*>(this)->callText("frameFile", {}, &text);
    return text;
}

// The number of frames held for the current break; 0 when the script is not paused.
int DebugSession::getStackDepth() const
{
    String text;
    const_cast<DebugSession*>(this)->callText("depth", {}, &text);
    return std::atoi(text.encode().c_str());
}

void DebugSession::setContextLevel(int level)
{
    int depth = getStackDepth();
    // Limits the level to the frames there are, 0 being the youngest: with a depth of 3, level 5
    // becomes 2 and level -1 becomes 0. With no frames it is 0. The prelude gets the same number,
    // since its frame methods use its own copy.
    mContextLevel = std::max(0, std::min(level, depth > 0 ? depth - 1 : 0));
    JSContext* cx = Runtime::cx();
    if (!cx)
        return;
    JSAutoRealm realm(cx, mGlobal->get());
    JS::RootedValueArray<1> args(cx);
    args[0].setInt32(mContextLevel);
    JS::RootedValue ignored(cx);
    callState("setLevel", args, &ignored);
}

// Sends the line as an integer because the prelude compares it with === against breakpoints it
// already has; text would not match them. A failure is not reported to the caller.
void DebugSession::setBreakpoint(String const& file, int line)
{
    JSContext* cx = Runtime::cx();
    if (!cx)
        return;
    JSAutoRealm realm(cx, mGlobal->get());
    JS::RootedValueArray<2> args(cx);
    JSString* str = toJSString(cx, file);
    if (!str) {
        JS_ClearPendingException(cx);
        return;
    }
    args[0].setString(str);
    args[1].setInt32(line);
    JS::RootedValue ignored(cx);
    callState("setBreakpoint", args, &ignored);
}

void DebugSession::clearBreakpoints()
{
    callText("clearBreakpoints", {}, nullptr);
}

// Brings the prelude in line with the engine's profiling level, and calls into script only when
// the setting has changed. Switching off keeps the times gathered so far until
// resetProfilerData(). Functions already running when it is switched on have no start time and are
// left out.
void DebugSession::syncProfiling()
{
    bool on = mEngine->getProfilingLevel() > 0;
    if (on == mProfiling)
        return;
    mProfiling = on;
    JSContext* cx = Runtime::cx();
    if (!cx)
        return;
    JSAutoRealm realm(cx, mGlobal->get());
    JS::RootedValueArray<1> args(cx);
    args[0].setBoolean(on);
    JS::RootedValue ignored(cx);
    callState("setProfiling", args, &ignored);
}

}  // namespace VlScript
