/*
 * Holds one script value of varying type and converts it to boolean, integer or text. mType tells
 * which member counts, and the setters here secure the incoming value, reset the variant and only
 * then store. Live objects are counted by hand with addRef and release, while arrays and script
 * objects sit behind shared pointers that copies of a variant share. Turning a script object into
 * text calls the JavaScript engine, whose errors are cleared here and not passed on.
 */
#include "VlCore/Variant.h"
#include "VlCore/Array.h"
#include "VlCore/LiveObject.h"
#include "js/Runtime.h"
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <js/Object.h>

namespace VlCore {

using detail::Runtime;

Variant::Variant() = default;

Variant::Variant(Variant const& other)
    : mType(other.mType)
    , mBool(other.mBool)
    , mNumber(other.mNumber)
    , mString(other.mString)
    , mLive(other.mLive)
    , mObject(other.mObject)
    , mArray(other.mArray)
{
    // The copy is a second holder and needs its own reference, which releaseValue gives back
    // later.
    if (mLive)
        mLive->addRef();
}

Variant::Variant(Variant&& other) noexcept
{
    *this = std::move(other);
}

Variant& Variant::operator=(Variant const& other)
{
    if (this != &other) {
        // The reference is taken before reset, because giving up the old value could otherwise end
        // the very object being assigned.
        if (other.mType == kLiveObject && other.mLive)
            other.mLive->addRef();
        reset();
        mType = other.mType;
        mBool = other.mBool;
        mNumber = other.mNumber;
        switch (mType) {
        case kString:
            mString = other.mString;
            break;
        case kLiveObject:
            mLive = other.mLive;
            break;
        case kScriptObject:
            mObject = other.mObject;
            break;
        case kArray:
            mArray = other.mArray;
            break;
        default:
            break;
        }
    }
    return *this;
}

Variant& Variant::operator=(Variant&& other) noexcept
{
    if (this != &other) {
        reset();
        mType = other.mType;
        mBool = other.mBool;
        mNumber = other.mNumber;
        switch (mType) {
        case kString:
            mString = std::move(other.mString);
            other.mString.clear();
            break;
        case kLiveObject:
            mLive = other.mLive;
            other.mLive = nullptr;
            break;
        case kScriptObject:
            mObject = std::move(other.mObject);
            break;
        case kArray:
            mArray = std::move(other.mArray);
            break;
        default:
            break;
        }
        // The source ends up undefined with no live pointer, so the reference moves over without a
        // change to its count.
        other.mType = kUndefined;
    }
    return *this;
}

Variant::~Variant()
{
    reset();
}

// Gives back what the current type holds and leaves the variant undefined, so a second call finds
// nothing to release. mBool and mNumber keep old values and count only under their own mType.
void Variant::releaseValue()
{
    switch (mType) {
    case kString:
        mString.clear();
        break;
    case kLiveObject:
        if (mLive)
            mLive->release();
        mLive = nullptr;
        break;
    case kScriptObject:
        mObject.reset();
        break;
    case kArray:
        mArray.reset();
        break;
    default:
        break;
    }
    mType = kUndefined;
}

void Variant::setString(String const& value)
{
    // Copying first keeps the text intact when value refers to this variant's own mString.
    String copy = value;
    reset();
    mType = kString;
    mString = std::move(copy);
}

void Variant::setString(String&& value)
{
    String taken = std::move(value);  // the value may be this variant's own text
    reset();
    mType = kString;
    mString = std::move(taken);
}

void Variant::setLiveObject(LiveObject* object, int)
{
    // Counted before reset, so setting the object already held cannot drop its last reference in
    // between. A null object makes the variant null, not undefined.
    if (object)
        object->addRef();
    reset();
    if (!object) {
        mType = kNull;
        return;
    }
    mType = kLiveObject;
    mLive = object;
}

void Variant::setArray(Array const& value)
{
    // Copied before reset, since value may lie inside the array this variant holds. Later copies
    // of the variant share this one Array, so changes to it show in all of them.
    auto copy = std::make_shared<Array>(value);
    reset();
    mType = kArray;
    mArray = std::move(copy);
}

void Variant::setObjectHandle(std::shared_ptr<detail::ObjectHandle> handle)
{
    reset();
    if (!handle || !handle->get()) {
        mType = kNull;
        return;
    }
    mType = kScriptObject;
    mObject = std::move(handle);
}

// Zero, NaN and the empty text are false. Objects and arrays are true even when empty, and so is
// the text "0".
bool Variant::getBool() const
{
    switch (mType) {
    case kBool:
        return mBool;
    case kNumber:
        return mNumber != 0 && !std::isnan(mNumber);
    case kString:
        return !mString.empty();
    case kScriptObject:
    case kLiveObject:
    case kArray:
        return true;
    default:
        return false;
    }
}

// Has no case for kNumber, which would come out as NaN, so numbers must be dealt with before
// calling this.
double Variant::otherDouble() const
{
    switch (mType) {
    case kBool:
        return mBool ? 1.0 : 0.0;
    case kNull:
        return 0.0;
    default:
        return std::nan("");
    }
}

std::int32_t Variant::getInteger() const
{
    double d = getDouble();
    if (!std::isfinite(d))
        return 0;
    // Truncate, then wrap modulo 2^32 as scripts' integer conversion does.
    double t = std::trunc(d);
    // fmod keeps the sign of t, so negatives are lifted into the unsigned range before the cast.
    // 3000000000 becomes -1294967296, while -1.5 truncates to -1, is lifted to 4294967295 and
    // comes back as -1.
    double m = std::fmod(t, 4294967296.0);
    if (m < 0)
        m += 4294967296.0;
    return std::int32_t(std::uint32_t(m));
}

String const& Variant::emptyText()
{
    static String const empty;
    return empty;
}

String Variant::getString() const
{
    return mType == kString ? mString : toString();
}

LiveObject* Variant::getLiveObject() const
{
    return mType == kLiveObject ? mLive : nullptr;
}

Array* Variant::getArray() const
{
    return mType == kArray ? mArray.get() : nullptr;
}

bool Variant::isValidObject() const
{
    return mType == kLiveObject && mLive && mLive->isValid();
}

bool Variant::isFunction() const
{
    JSObject* object = mType == kScriptObject && mObject ? mObject->get() : nullptr;
    return object && JS::IsCallable(object);
}

namespace {

String numberText(double d)
{
    if (std::isnan(d))
        return String("NaN");
    if (std::isinf(d))
        return String(d > 0 ? "Infinity" : "-Infinity");
    // Whole numbers below 1e21 are written out in full, at most 21 digits and a sign, which fits
    // the buffer.
    if (d == std::trunc(d) && std::fabs(d) < 1e21) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.0f", d);
        return String(buf);
    }
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.17g", d);
    // Shortest text that reads back the same number.
    for (int precision = 1; precision <= 17; ++precision) {
        // 1.5 gives "2" at precision 1, which reads back differently, then "1.5" at precision 2,
        // where the loop stops. Seventeen digits are enough for any double.
        std::snprintf(buf, sizeof buf, "%.*g", precision, d);
        if (std::strtod(buf, nullptr) == d)
            break;
    }
    return String(buf);
}

}  // namespace

String Variant::toString() const
{
    switch (mType) {
    case kUndefined:
        return String("undefined");
    case kNull:
        return String("null");
    case kBool:
        return String(mBool ? "true" : "false");
    case kNumber:
        return numberText(mNumber);
    case kString:
        return mString;
    case kLiveObject:
        return mLive ? mLive->toString() : String("null");
    case kArray: {
        String out;
        // Undefined and null items leave an empty place between the commas, so 1, null, 2 gives
        // "1,,2". Nested arrays are joined the same way by their own toString.
        for (std::size_t i = 0; mArray && i < mArray->length(); ++i) {
            if (i)
                out += u',';
            Variant const& item = (*mArray)[i];
            if (!item.isUndefined() && !item.isNull())
                out += item.toString();
        }
        return out;
    }
    case kScriptObject: {
        JSContext* cx = Runtime::cx();
        JSObject* object = mObject ? mObject->get() : nullptr;
        if (!cx || !object)
            return String("null");
        JSAutoRealm realm(cx, object);  // the object's own realm, whichever engine asks
        JS::RootedValue value(cx, JS::ObjectValue(*object));
        // The conversion may run the object's own script code, which can throw or collect garbage,
        // hence the rooted value and string.
        JS::RootedString str(cx, JS::ToString(cx, value));
        String text;
        if (!str || !detail::toVlString(cx, str, text)) {
            // An exception left pending on the context would surface in some later, unrelated
            // engine call.
            JS_ClearPendingException(cx);
            return String("[object Object]");
        }
        return text;
    }
    }
    return String();
}

// Mode 10 names the class of objects ("Array", "Function", the live object's class) and gives
// the text form of every other value.
String Variant::doToString(int mode) const
{
    if (mode != 10)
        return toString();
    switch (mType) {
    case kScriptObject: {
        JSContext* cx = Runtime::cx();
        JSObject* object = mObject ? mObject->get() : nullptr;
        if (!cx || !object)
            return String("null");
        JSAutoRealm realm(cx, object);
        JS::RootedObject obj(cx, object);
        bool isArray = false;
        if (JS::IsArrayObject(cx, obj, &isArray) && isArray)
            return String("Array");
        // IsArrayObject can fail with an exception pending; the remaining checks then go on
        // without it.
        JS_ClearPendingException(cx);
        if (JS::IsCallable(object))
            return String("Function");
        return String(JS::GetClass(object)->name);
    }
    case kLiveObject:
        return mLive ? mLive->getClassName() : String("null");
    case kArray:
        return String("Array");
    default:
        return toString();
    }
}

}  // namespace VlCore
