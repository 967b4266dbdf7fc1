/*
 * Writes what a member returns into the result of the script call and hands the same pointer back.
 * Integers of type int and unsigned int go in as 32-bit values, wider and floating ones as
 * doubles, and objects as their script partner. Lists become arrays whose entries follow the same
 * rules as single values.
 */
#include "ValidateOut.h"

#include <cstdint>

#include "ScriptObject.h"
#include "ScriptObjectImpl.h"
#include "VlCore/Array.h"

namespace KVR::Engine {
namespace {

using VlCore::Variant;

void SetText(Variant& target, kelcore::UTF16String const& text)
{
    target.setString(VlCore::String(text.c_str()));  // up to the first NUL
}

template <class T, class Set>
Variant* WriteList(std::vector<T> const& values, Variant* result, Set set)
{
    // The array has its full length from the start, so each entry is set in place, and the result
    // receives it only when filled. No values give an empty array, not null.
    VlCore::Array array(values.size());
    for (std::size_t i = 0; i < values.size(); ++i)
        set(array.at(i), values[i]);
    result->setArray(array);
    return result;
}

}  // namespace

template <>
Variant* ValidateOut<bool>(bool const& value, Variant* result)
{
    result->setBool(value);
    return result;
}

template <>
Variant* ValidateOut<int>(int const& value, Variant* result)
{
    result->setInteger(static_cast<std::uint32_t>(value));
    return result;
}

template <>
Variant* ValidateOut<unsigned int>(unsigned int const& value, Variant* result)
{
    result->setInteger(value);
    return result;
}

template <>
Variant* ValidateOut<unsigned long>(unsigned long const& value, Variant* result)
{
    result->setDouble(static_cast<double>(value));
    return result;
}

template <>
Variant* ValidateOut<unsigned long long>(unsigned long long const& value, Variant* result)
{
    // A double holds whole numbers exactly up to 2^53; beyond that the nearest one is written, so
    // 9007199254740993 arrives as 9007199254740992.
    result->setDouble(static_cast<double>(value));
    return result;
}

template <>
Variant* ValidateOut<float>(float const& value, Variant* result)
{
    // Widening is exact, so scripts see the float's own value: 0.1f reads as about
    // 0.100000001490116.
    result->setDouble(static_cast<double>(value));
    return result;
}

template <>
Variant* ValidateOut<double>(double const& value, Variant* result)
{
    result->setDouble(value);
    return result;
}

template <>
Variant* ValidateOut<kelcore::UTF16String>(kelcore::UTF16String const& value, Variant* result)
{
    SetText(*result, value);
    return result;
}

Variant* ValidateOutText(kelcore::UTF16String&& value, Variant* result)
{
    // Cuts the text in place before it is moved: "ab", a NUL and "c" leave "ab".
    std::size_t const end = value.find(u'\0');  // up to the first NUL, as every string result
    if (end != kelcore::UTF16String::npos)
        value.resize(end);
    result->setString(VlCore::String(std::move(value)));
    return result;
}

template <>
Variant* ValidateOut<std::vector<float>>(std::vector<float> const& values, Variant* result)
{
    return WriteList(values, result, [](Variant& entry, float value) { entry.setDouble(static_cast<double>(value)); });
}

template <>
Variant* ValidateOut<std::vector<kelcore::UTF16String>>(
    std::vector<kelcore::UTF16String> const& values, Variant* result)
{
    // SetText writes each entry, so every text in the list ends at its own first NUL.
    return WriteList(values, result, SetText);
}

template <>
Variant* ValidateOut<std::vector<unsigned int>>(std::vector<unsigned int> const& values, Variant* result)
{
    return WriteList(values, result, [](Variant& entry, unsigned int value) { entry.setInteger(value); });
}

template <>
Variant* ValidateOut<std::vector<int>>(std::vector<int> const& values, Variant* result)
{
    return WriteList(
        values, result, [](Variant& entry, int value) { entry.setInteger(static_cast<std::uint32_t>(value)); });
}

template <>
Variant* ValidateOut<boost::intrusive_ptr<ScriptObject>>(
    boost::intrusive_ptr<ScriptObject> const& object, Variant* result)
{
    if (object)
        result->setLiveObject(object->GetLiveObj(), 0);
    else
        result->setNull();
    return result;
}

Variant* ValidateOut_TransferOwnership(boost::intrusive_ptr<ScriptObject> object, Variant* result)
{
    // The result gets the partner while the parameter still counts the object; the lifetime is
    // handed over after that. A null object leaves a null result and nothing to hand over.
    ValidateOut(object, result);
    if (object)
        object->GiveLifetimeManagementToVorlangObject();
    return result;
}

}  // namespace KVR::Engine
