// The baseline of the start-up benchmark: the JavaScript engine alone, with a context and a
// global, evaluating the same line as the library's start-up program. Exit status 0 when the line
// gave 42.
#include <js/CompilationAndEvaluation.h>
#include <js/Initialization.h>
#include <js/SourceText.h>
#include <jsapi.h>
#include <jsfriendapi.h>

#include <cstring>

namespace {

JSClass const kGlobalClass = {"global", JSCLASS_GLOBAL_FLAGS, &JS::DefaultGlobalClassOps, JS_NULL_CLASS_SPEC,
    JS_NULL_CLASS_EXT, JS_NULL_OBJECT_OPS};

bool EvaluateLine(JSContext* cx)
{
    JS::RealmOptions options;
    JS::RootedObject global(cx, JS_NewGlobalObject(cx, &kGlobalClass, nullptr, JS::FireOnNewGlobalHook, options));
    if (!global)
        return false;
    JSAutoRealm realm(cx, global);
    char const line[] = "6 * 7;";
    JS::SourceText<mozilla::Utf8Unit> source;
    if (!source.init(cx, line, std::strlen(line), JS::SourceOwnership::Borrowed))
        return false;
    JS::CompileOptions compile(cx);
    JS::RootedValue value(cx);
    return JS::Evaluate(cx, compile, source, &value) && value.isInt32() && value.toInt32() == 42;
}

}  // namespace

int main()
{
    if (!JS_Init())
        return 1;
    bool ok = false;
    if (JSContext* const cx = JS_NewContext(64L * 1024 * 1024)) {
        ok = js::UseInternalJobQueues(cx) && JS::InitSelfHostedCode(cx) && EvaluateLine(cx);
        JS_DestroyContext(cx);
    }
    JS_ShutDown();
    return ok ? 0 : 1;
}
