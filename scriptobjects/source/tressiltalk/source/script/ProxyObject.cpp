/*
 * Lets a script object route reads and writes of chosen properties through its own functions.
 * Defining an accessor stores a function name under the property's numeric id, in one table for
 * getters and one for setters. Each get or put looks the id up there and either invokes the
 * function or falls back to the plain property. During the call the entry is taken out of its
 * table, which stops the function from calling itself without end.
 */
#include "ProxyObject.h"
#include <string>

namespace VlObjects {

using namespace VlCore;

namespace {

LivePropertyInfo const properties[] = {
    {"__defineGetter__", ProxyObject::kDefineGetter, 0xc5, "boolean,propName:string,funcName:string"},
    {"__defineSetter__", ProxyObject::kDefineSetter, 0xc5, "boolean,propName:string,funcName:string"},
    {nullptr, 0, 0, nullptr},
};

// Takes a table entry out for the length of a call, so that the function reading or writing its
// own property reaches the plain property instead of itself.
class Suspended {
public:
    // The key and the function name are held as copies, because the table's entry is gone until
    // the destructor puts it back. Only one table is touched, so a getter that writes its own
    // property still runs the setter.
    Suspended(THashTable<String>& table, String key, String function)
        : mTable(table), mKey(std::move(key)), mFunction(std::move(function))
    {
        mTable.remove(mKey);
    }
    ~Suspended() { mTable.put(mKey, new String(mFunction)); }
    Suspended(Suspended const&) = delete;
    Suspended& operator=(Suspended const&) = delete;

private:
    THashTable<String>& mTable;
    String mKey;
    String mFunction;
};

}  // namespace

ProxyObject::ProxyObject(bool classObject) : LiveObject("ProxyObject"), mProperties(properties)
{
    if (!classObject)
        setPropertyManager(&mProperties);
}

String ProxyObject::keyOf(std::int32_t id)
{
    return String(std::to_string(long(id)));
}

bool ProxyObject::defineSetterOrGetter(Table& table, Array const& arguments)
{
    if (arguments.length() == 0)
        return false;
    String property = arguments[0].toString();
    String function = arguments.length() > 1 ? arguments[1].toString() : String();
    std::int32_t id = 0;
    bool known = getIDForName(property, id) != 2;
    // An empty or absent function name removes the accessor, and removing one from an unknown
    // property also succeeds.
    if (function.empty()) {
        if (known) {
            table.remove(keyOf(id));
            deleteID(id);
        }
        return true;
    }
    if (!known && createIDForName(property, 2, id) == 2)
        return false;
    table.put(keyOf(id), new String(function));
    return true;
}

// Whether the function can be invoked is checked on each access, so an accessor may be defined
// before its function exists; until then the plain property is used.
String ProxyObject::accessorFor(Table& table, std::int32_t id)
{
    String name;
    if (getNameForID(id, name) == 2)
        return String();
    String const* function = table.get(keyOf(id));
    if (!function || function->empty() || !canInvoke(*function))
        return String();
    return *function;
}

int ProxyObject::get(std::int32_t id, Variant& result, Error* error)
{
    String function = accessorFor(mGetters, id);
    if (function.empty())
        return LiveObject::get(id, result, error);
    Suspended suspended(mGetters, keyOf(id), function);
    return invoke(function, Array(), result, error);
}

int ProxyObject::put(std::int32_t id, Variant const& value, Error* error)
{
    String function = accessorFor(mSetters, id);
    if (function.empty())
        return LiveObject::put(id, value, error);
    // The function gets the new value as its only argument. What it returns is dropped, and only
    // the status of the call is passed on.
    Suspended suspended(mSetters, keyOf(id), function);
    Array arguments;
    arguments.push(value);
    Variant ignored;
    return invoke(function, arguments, ignored, error);
}

int ProxyObject::call(std::int32_t id, Array const& arguments, Variant& result, Error* error)
{
    switch (id) {
    case kDefineGetter:
        // A refused definition shows up as false in the result, not as an error.
        result.setBool(defineSetterOrGetter(mGetters, arguments));
        return setError(0, id, error);
    case kDefineSetter:
        result.setBool(defineSetterOrGetter(mSetters, arguments));
        return setError(0, id, error);
    default:
        return LiveObject::call(id, arguments, result, error);
    }
}

}  // namespace VlObjects
