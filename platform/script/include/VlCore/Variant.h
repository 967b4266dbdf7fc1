#pragma once
#include <cstdint>
#include <memory>
#include "VlCore/String.h"

namespace VlCore {

class Array;
class LiveObject;
namespace detail {
class ObjectHandle;
}

// A script value as native code sees it.
class Variant {
public:
    enum Type : int {
        kUndefined = 0,
        kNull = 1,
        kBool = 2,
        kNumber = 3,
        kString = 4,
        kScriptObject = 5,  // an object of the script engine (function, script array, plain object)
        kLiveObject = 6,    // a native live object
        kArray = 9,         // a native array of values
    };

    Variant();
    Variant(Variant const& other);
    Variant(Variant&& other) noexcept;
    Variant& operator=(Variant const& other);
    Variant& operator=(Variant&& other) noexcept;
    ~Variant();

    explicit Variant(bool value) { setBool(value); }
    explicit Variant(double value) { setDouble(value); }
    explicit Variant(String const& value) { setString(value); }

    int getType() const { return mType; }
    bool isUndefined() const { return mType == kUndefined; }
    bool isNull() const { return mType == kNull; }

    void setUndefined() { reset(); }
    void setNull()
    {
        reset();
        mType = kNull;
    }
    void setBool(bool value)
    {
        reset();
        mType = kBool;
        mBool = value;
    }
    void setDouble(double value)
    {
        reset();
        mType = kNumber;
        mNumber = value;
    }
    void setInteger(std::int64_t value) { setDouble(double(value)); }  // stored as a number
    void setString(String const& value);
    void setString(String&& value);
    // Holds a reference to the object; flags are kept for the engine and not interpreted here.
    void setLiveObject(LiveObject* object, int flags = 0);
    void setArray(Array const& value);

    bool getBool() const;     // booleans; numbers are true when non-zero, strings when non-empty
    double getDouble() const  // numbers; booleans as 0/1; null 0; other kinds NaN
    {
        return mType == kNumber ? mNumber : otherDouble();
    }
    std::int32_t getInteger() const;  // the number truncated and wrapped to 32 bits, as scripts do
    String getString() const;         // the text of a string value; other kinds: toString()
    // The text of a string value without a copy; empty for other kinds.
    String const& stringText() const { return mType == kString ? mString : emptyText(); }
    LiveObject* getLiveObject() const;  // null unless kLiveObject
    Array* getArray() const;            // null unless kArray

    // A live object that is still valid (not invalidated).
    bool isValidObject() const;

    // The text form of the value, as a script's String(value) gives it.
    String toString() const;
    // Text forms by mode: 10 gives an object's class name ("Array", "Function", ...); others toString().
    String doToString(int mode) const;

    // Script objects: the engine-side handle (null otherwise).
    detail::ObjectHandle* getObjectHandle() const { return mObject.get(); }
    void setObjectHandle(std::shared_ptr<detail::ObjectHandle> handle);
    bool isFunction() const;

private:
    // Only the field of the current kind holds anything; kinds up to kNumber hold nothing to free.
    void reset()
    {
        if (mType > kNumber)
            releaseValue();
        mType = kUndefined;
    }
    void releaseValue();
    double otherDouble() const;
    static String const& emptyText();

    int mType = kUndefined;
    bool mBool = false;
    double mNumber = 0.0;
    String mString;
    LiveObject* mLive = nullptr;
    std::shared_ptr<detail::ObjectHandle> mObject;
    std::shared_ptr<Array> mArray;
};

}  // namespace VlCore
