/*
 * Carries values between native Variants and SpiderMonkey values in both directions. toValue() and
 * toVariant() choose by type and leave strings to the two helpers for text. The directions are not
 * mirror images: a native array goes out as a new script array, while a script array comes back as
 * a handle to the object. A false result, or null from toJSString(), means that a SpiderMonkey
 * call failed, and out must then not be used.
 */
#include "js/Runtime.h"
#include "js/StringCache.h"
#include <js/Array.h>
#include <js/String.h>

namespace VlCore::detail {

// Copies the characters, so the result does not depend on the script string staying alive. On
// failure out keeps its old value.
bool toVlString(JSContext* cx, JSString* str, String& out)
{
    std::size_t length = JS_GetStringLength(str);
    std::u16string text(length, u'\0');
    // Copying can fail, as the engine may first have to join a string built from pieces. An empty
    // string has nothing to copy and skips the call.
    if (length && !JS_CopyStringChars(cx, mozilla::Range<char16_t>(text.data(), length), str))
        return false;
    out = String(std::move(text));
    return true;
}

// Goes through the runtime's string cache, so Runtime::get() must be live. Callers check for null.
JSString* toJSString(JSContext* cx, String const& str)
{
    return Runtime::get()->strings().get(cx, str.data(), str.length());
}

bool toValue(JSContext* cx, Variant const& in, JS::MutableHandleValue out)
{
    switch (in.getType()) {
    case Variant::kUndefined:
        out.setUndefined();
        return true;
    case Variant::kNull:
        out.setNull();
        return true;
    case Variant::kBool:
        out.setBoolean(in.getBool());
        return true;
    case Variant::kNumber:
        out.setNumber(in.getDouble());
        return true;
    case Variant::kString: {
        JSString* str = toJSString(cx, in.stringText());
        if (!str)
            return false;
        out.setString(str);
        return true;
    }
    case Variant::kLiveObject: {
        // The live object travels as its wrapper, which toVariant() can unwrap again to reach the
        // native object.
        JSObject* wrapper = wrapLiveObject(cx, in.getLiveObject());
        if (!wrapper)
            return false;
        out.setObject(*wrapper);
        return true;
    }
    case Variant::kScriptObject: {
        JSObject* object = in.getObjectHandle() ? in.getObjectHandle()->get() : nullptr;
        // A missing handle, or one whose object is gone, reaches script as null and is not an
        // error.
        if (!object) {
            out.setNull();
            return true;
        }
        out.setObject(*object);
        // The object may belong to another compartment than the current one; without wrapping,
        // script here could not use it.
        return JS_WrapValue(cx, out);
    }
    case Variant::kArray: {
        // Builds a new array and converts each item by recursion, so later changes on one side do
        // not show on the other. A null array pointer gives an empty script array.
        Array const* items = in.getArray();
        std::size_t length = items ? items->length() : 0;
        JS::RootedObject array(cx, JS::NewArrayObject(cx, length));
        if (!array)
            return false;
        // One rooted slot serves all items, since converting a string or a nested array can start
        // a collection.
        JS::RootedValue item(cx);
        for (std::size_t i = 0; i < length; ++i) {
            if (!toValue(cx, (*items)[i], &item) || !JS_SetElement(cx, array, uint32_t(i), item))
                return false;
        }
        out.setObject(*array);
        return true;
    }
    }
    // Reached when the type matches no case above: the value goes out as undefined.
    out.setUndefined();
    return true;
}

bool toVariant(JSContext* cx, JS::HandleValue in, Variant& out)
{
    if (in.isUndefined()) {
        out.setUndefined();
    } else if (in.isNull()) {
        out.setNull();
    } else if (in.isBoolean()) {
        out.setBool(in.toBoolean());
    } else if (in.isNumber()) {
        // Integers and doubles both arrive here, as toNumber() reads either form into a double.
        out.setDouble(in.toNumber());
    } else if (in.isString()) {
        String text;
        if (!toVlString(cx, in.toString(), text))
            return false;
        out.setString(text);
    } else if (in.isObject()) {
        // A wrapper of a native object turns back into that object. Any other object, arrays and
        // functions included, is kept by a shared ObjectHandle, so copies of the Variant can refer
        // to the same one.
        JSObject* object = &in.toObject();
        if (LiveObject* live = unwrapLiveObject(object))
            out.setLiveObject(live, 0);
        else
            out.setObjectHandle(std::make_shared<ObjectHandle>(cx, object));
    } else {
        // Symbols and big integers reach native code as their text.
        JS::RootedString str(cx, JS::ToString(cx, in));
        String text;
        if (!str || !toVlString(cx, str, text))
            return false;
        out.setString(text);
    }
    return true;
}

}  // namespace VlCore::detail
