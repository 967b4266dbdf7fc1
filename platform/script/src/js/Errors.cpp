/*
 * Carries errors between native code and scripts in both directions. throwLiveError raises a
 * script exception that bears its code in a "number" property; takePendingError takes the pending
 * exception off the context and turns it into an Error with code, text and source location.
 * Because both use the same property, a code thrown by native code survives a pass through script.
 */
#include "js/Runtime.h"
#include <js/Array.h>

namespace VlCore::detail {

void throwLiveError(JSContext* cx, int code, Error const* error)
{
    // The error's own text counts only when its code is the one being thrown; a leftover error
    // with another code falls back to the standard text.
    String text
        = error && error->getCode() == code && !error->getText().empty() ? error->getText() : Error::textForCode(code);
    if (text.empty())
        text = String("Error ") + String(std::to_string(code));
    std::string message = text.encode();
    // The text goes through "%s" so that a percent sign in it is not read as a format directive.
    JS_ReportErrorUTF8(cx, "%s", message.c_str());
    JS::RootedValue exception(cx);
    if (!JS_GetPendingException(cx, &exception) || !exception.isObject())
        return;
    JS::RootedObject object(cx, &exception.toObject());
    JS::RootedValue number(cx, JS::Int32Value(code));
    JS_DefineProperty(cx, object, "number", number, JSPROP_ENUMERATE);
}

void takePendingError(JSContext* cx, Error& out)
{
    if (!JS_IsExceptionPending(cx)) {
        // An uncatchable end of the script (stop request or interrupt).
        out.push(kErrStopped);
        return;
    }
    JS::ExceptionStack stack(cx);
    if (!JS::StealPendingExceptionStack(cx, &stack)) {
        out.push(1);
        return;
    }
    int code = 1;
    bool coded = false;
    JS::RootedValue exception(cx, stack.exception());
    if (exception.isObject()) {
        JS::RootedObject object(cx, &exception.toObject());
        JS::RootedValue number(cx);
        bool has = false;
        if (JS_HasProperty(cx, object, "number", &has) && has && JS_GetProperty(cx, object, "number", &number)
            && number.isNumber()) {
            code = int(number.toNumber());
            coded = true;
        }
        // Looking up "number" can run a script getter that throws; such a second exception is
        // dropped so that the first one gets reported.
        JS_ClearPendingException(cx);
    }
    JS::ErrorReportBuilder report(cx);
    if (!report.init(cx, stack, JS::ErrorReportBuilder::WithSideEffects) || !report.report()) {
        JS_ClearPendingException(cx);
        out.push(code, String("Uncaught exception"));
        return;
    }
    JSErrorReport* r = report.report();
    // Only a syntax error still at the default code 1 becomes 25; one that brought another number
    // keeps it.
    if (r->exnType == JSEXN_SYNTAXERR && code == 1)
        code = 25;
    // Errors with a code of their own carry their message; others read "Type: message".
    char const* chosen = coded ? r->message().c_str() : report.toStringResult().c_str();
    String text(chosen ? chosen : "");
    if (text.empty())
        text = String("Uncaught exception");
    out.push(code, text);
    String source;
    if (r->linebuf())
        source = String(r->linebuf(), r->linebufLength());
    out.setLocation(String(r->filename ? r->filename : ""), int(r->lineno), source);
    JS_ClearPendingException(cx);
}

}  // namespace VlCore::detail
