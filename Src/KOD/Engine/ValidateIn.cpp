#include "ValidateIn.h"

#include <cstddef>

#include "IllegalParameterTypeException.h"
#include "NotEnoughParametersException.h"
#include "ScriptObject.h"
#include "ScriptObjectImpl.h"
#include "VlScript/Engine.h"

namespace KVR::Engine {
namespace {

using VlCore::Array;
using VlCore::Variant;

// The argument at position, or null when the call has none there.
Variant const* ArgumentAt(unsigned position, Array const* arguments)
{
    return arguments && position < arguments->length() ? &(*arguments)[position] : nullptr;
}

template <class T>
T Missing(ValidateIn<T> const& converter)
{
    if (!converter.mHasDefault)
        throw NotEnoughParametersException();
    return converter.mDefault;
}

void Require(Variant const& value, int kind)
{
    if (value.getType() != kind)
        throw IllegalParameterTypeException();
}

bool ReadBool(Variant const& value)
{
    Require(value, Variant::kBool);
    return value.getBool();
}

int ReadInt(Variant const& value)
{
    Require(value, Variant::kNumber);
    return value.getInteger();
}

// The wrap of negative numbers (-1 reaches the member as 4294967295) holds inside the 32-bit
// range only: beyond it, and for NaN or an infinity, the number would stand for another one.
unsigned int ReadUnsigned(Variant const& value)
{
    Require(value, Variant::kNumber);
    double const number = value.getDouble();
    if (!(number >= kLowestUnsignedArgument && number <= kHighestUnsignedArgument))
        throw IllegalParameterTypeException();
    return static_cast<unsigned int>(value.getInteger());
}

double ReadDouble(Variant const& value)
{
    Require(value, Variant::kNumber);
    return value.getDouble();
}

kelcore::UTF16String ReadString(Variant const& value)
{
    Require(value, Variant::kString);
    return kelcore::UTF16String(value.getString().data());  // up to the first NUL
}

WholeText ReadWholeText(Variant const& value)
{
    Require(value, Variant::kString);
    VlCore::String const text = value.getString();
    return WholeText {kelcore::UTF16String(text.str().begin(), text.str().end())};
}

ScriptObject* ReadObject(Variant const& value)
{
    if (!value.isValidObject())
        throw IllegalParameterTypeException();
    auto const* partner = dynamic_cast<ScriptObjectImpl const*>(value.getLiveObject());
    if (!partner || !partner->GetOwner())
        throw IllegalParameterTypeException();
    return partner->GetOwner();
}

boost::intrusive_ptr<ScriptObject> ReadCountedObject(Variant const& value)
{
    return boost::intrusive_ptr<ScriptObject>(ReadObject(value));
}

// A single value of the entry kind is a list of one; otherwise the value must be a native array
// or a script array, every entry of which must be of the entry kind.
template <class Entry, class Read>
std::vector<Entry> ReadList(Variant const& value, int entryKind, Read read)
{
    if (value.getType() == entryKind)
        return std::vector<Entry> {read(value)};
    Array converted;
    Array const* list = nullptr;
    if (value.getType() == Variant::kArray) {
        list = value.getArray();
    } else if (value.getType() == Variant::kScriptObject) {
        static VlCore::String const kArrayClass("Array");
        VlScript::Engine* engine = VlScript::Engine::getCurrent();
        std::size_t length = 0;
        // A list longer than the limit is refused whole before any entry is read (a sparse array
        // may claim 2^32 - 1 of them).
        if (engine && value.doToString(10) == kArrayClass && engine->arrayLength(value, length)
            && length <= kMostListEntries && engine->toArray(value, converted, 0, length))
            list = &converted;
    }
    if (!list || list->length() > kMostListEntries)
        throw IllegalParameterTypeException();
    std::vector<Entry> out;
    out.reserve(list->length());
    for (std::size_t i = 0; i < list->length(); ++i)
        out.push_back(read((*list)[i]));
    return out;
}

template <class T, class Read>
T Convert(ValidateIn<T> const& converter, unsigned position, Array const* arguments, Read read)
{
    Variant const* value = ArgumentAt(position, arguments);
    return value ? read(*value) : Missing(converter);
}

}  // namespace

template <>
bool ValidateIn<bool>::operator()(unsigned position, Array const* arguments) const
{
    return Convert(*this, position, arguments, ReadBool);
}

template <>
int ValidateIn<int>::operator()(unsigned position, Array const* arguments) const
{
    return Convert(*this, position, arguments, ReadInt);
}

template <>
unsigned int ValidateIn<unsigned int>::operator()(unsigned position, Array const* arguments) const
{
    return Convert(*this, position, arguments, ReadUnsigned);
}

template <>
float ValidateIn<float>::operator()(unsigned position, Array const* arguments) const
{
    return Convert(
        *this, position, arguments, [](Variant const& value) { return static_cast<float>(ReadDouble(value)); });
}

template <>
double ValidateIn<double>::operator()(unsigned position, Array const* arguments) const
{
    return Convert(*this, position, arguments, ReadDouble);
}

template <>
kelcore::UTF16String ValidateIn<kelcore::UTF16String>::operator()(unsigned position, Array const* arguments) const
{
    return Convert(*this, position, arguments, ReadString);
}

template <>
WholeText ValidateIn<WholeText>::operator()(unsigned position, Array const* arguments) const
{
    return Convert(*this, position, arguments, ReadWholeText);
}

CStringArgument ValidateIn<char const*>::operator()(unsigned position, Array const* arguments) const
{
    Variant const* value = ArgumentAt(position, arguments);
    if (!value) {
        if (!mHasDefault)
            throw NotEnoughParametersException();
        return CStringArgument(mDefault);
    }
    Require(*value, Variant::kString);
    return CStringArgument(value->getString().encode());
}

template <>
std::vector<kelcore::UTF16String> ValidateIn<std::vector<kelcore::UTF16String>>::operator()(
    unsigned position, Array const* arguments) const
{
    return Convert(*this, position, arguments,
        [](Variant const& value) { return ReadList<kelcore::UTF16String>(value, Variant::kString, ReadString); });
}

template <>
std::vector<int> ValidateIn<std::vector<int>>::operator()(unsigned position, Array const* arguments) const
{
    return Convert(*this, position, arguments,
        [](Variant const& value) { return ReadList<int>(value, Variant::kNumber, ReadInt); });
}

template <>
std::vector<unsigned int> ValidateIn<std::vector<unsigned int>>::operator()(
    unsigned position, Array const* arguments) const
{
    return Convert(*this, position, arguments,
        [](Variant const& value) { return ReadList<unsigned int>(value, Variant::kNumber, ReadUnsigned); });
}

template <>
std::vector<double> ValidateIn<std::vector<double>>::operator()(unsigned position, Array const* arguments) const
{
    return Convert(*this, position, arguments,
        [](Variant const& value) { return ReadList<double>(value, Variant::kNumber, ReadDouble); });
}

template <>
std::vector<boost::intrusive_ptr<ScriptObject>> ValidateIn<std::vector<boost::intrusive_ptr<ScriptObject>>>::operator()(
    unsigned position, Array const* arguments) const
{
    return Convert(*this, position, arguments, [](Variant const& value) {
        return ReadList<boost::intrusive_ptr<ScriptObject>>(value, Variant::kLiveObject, ReadCountedObject);
    });
}

ScriptObject* ValidateIn<ScriptObject*>::operator()(unsigned position, Array const* arguments) const
{
    Variant const* value = ArgumentAt(position, arguments);
    if (!value)
        throw NotEnoughParametersException();
    return ReadObject(*value);
}

boost::intrusive_ptr<ScriptObject> ValidateIn<boost::intrusive_ptr<ScriptObject>>::operator()(
    unsigned position, Array const* arguments) const
{
    Variant const* value = ArgumentAt(position, arguments);
    if (!value)
        throw NotEnoughParametersException();
    return ReadCountedObject(*value);
}

}  // namespace KVR::Engine
