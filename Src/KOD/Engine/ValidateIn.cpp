/*
 * Turns the arguments of a script call into native values. A converter first looks its argument up
 * by position; a missing one ends in the default or in NotEnoughParametersException, a present one
 * goes to a reader that checks the script kind before it reads. The readers also serve the entries
 * of lists, so they throw without a position, and the converter around them throws again with the
 * position and the expected kind. Most converters share these steps through Convert; the text
 * pointer and single object ones spell them out.
 */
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
    // Positions count from zero: with two arguments, 0 and 1 give a pointer into the array and 2
    // gives null. The pointer is good only as long as the array is left alone.
    return arguments && position < arguments->length() ? &(*arguments)[position] : nullptr;
}

template <class T>
T Missing(ValidateIn<T> const& converter, unsigned position)
{
    // The default stands in only for an argument past the end of the list. One that is present
    // with the wrong kind is refused even where a default exists.
    if (!converter.mHasDefault)
        throw NotEnoughParametersException(position);
    return converter.mDefault;
}

// What each converter takes, for the error that names the argument.
char const kExpectBool[] = "must be true or false";
char const kExpectNumber[] = "must be a number";
// The numbers repeat kLowestUnsignedArgument and kHighestUnsignedArgument, here and in the list
// text below; change them together.
char const kExpectUnsigned[] = "must be a number from -2147483648 to 4294967295";
char const kExpectText[] = "must be a text";
char const kExpectObject[] = "must be an object of the object model";
// A list is refused with one text whether its own kind, its length or a single entry is at fault,
// so the error names the argument and not the entry.
char const kExpectTexts[] = "must be a text or a list of texts";
char const kExpectNumbers[] = "must be a number or a list of numbers";
char const kExpectUnsigneds[] = "must be a number or a list of numbers from -2147483648 to 4294967295";
char const kExpectObjects[] = "must be an object of the object model or a list of them";

// The readers throw without knowing the argument; here it gets its position and what it must be.
[[noreturn]] void Refuse(unsigned position, char const* expected)
{
    throw IllegalParameterTypeException(position, expected);
}

// Compares kinds and converts nothing: the text "5" is refused where a number is expected.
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
    // Written as "not inside the range" because NaN fails both comparisons and is refused that
    // way; testing for below or above would let it through. 4294967295 passes, 4294967296 does
    // not.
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
    // Copying by range rather than from a pointer keeps the units after a NUL. The local string
    // stays alive until both iterators are used up.
    return WholeText {kelcore::UTF16String(text.str().begin(), text.str().end())};
}

ScriptObject* ReadObject(Variant const& value)
{
    if (!value.isValidObject())
        throw IllegalParameterTypeException();
    // Live objects of other classes fail the cast, and a partner whose owner is gone has a null
    // owner. Both are refused, so a reader's caller gets a non-null object.
    auto const* partner = dynamic_cast<ScriptObjectImpl const*>(value.getLiveObject());
    if (!partner || !partner->GetOwner())
        throw IllegalParameterTypeException();
    return partner->GetOwner();
}

boost::intrusive_ptr<ScriptObject> ReadCountedObject(Variant const& value)
{
    // Adds a count on the owner, so the object stays alive while the converted value is held;
    // ReadObject alone gives a plain pointer.
    return boost::intrusive_ptr<ScriptObject>(ReadObject(value));
}

// A single value of the entry kind is a list of one; otherwise the value must be a native array
// or a script array, every entry of which must be of the entry kind.
template <class Entry, class Read>
std::vector<Entry> ReadList(Variant const& value, int entryKind, Read read)
{
    // The braces matter for numbers: std::vector<int> {5} holds the one entry 5, while parentheses
    // would make five zeros.
    if (value.getType() == entryKind)
        return std::vector<Entry> {read(value)};
    // Declared outside the branch because list may point to it until the last entry is read.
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
    // Ends here with a null list: any other kind, and a script array that failed one of the steps
    // above. The length test is what limits native arrays, which skipped the one above; 1048576
    // entries still pass.
    if (!list || list->length() > kMostListEntries)
        throw IllegalParameterTypeException();
    std::vector<Entry> out;
    // Reserving after the limit check bounds the memory a call can ask for. An empty array gives
    // an empty vector, not the default.
    out.reserve(list->length());
    // The first entry of another kind throws out of the loop, so a list is taken whole or not at
    // all. Lists inside lists are refused the same way.
    for (std::size_t i = 0; i < list->length(); ++i)
        out.push_back(read((*list)[i]));
    return out;
}

template <class T, class Read>
T Convert(ValidateIn<T> const& converter, unsigned position, Array const* arguments, Read read, char const* expected)
{
    // The lookup and the default stay outside the try block: only a refusal by the reader is
    // rethrown with the position, and other exceptions pass unchanged.
    Variant const* value = ArgumentAt(position, arguments);
    if (!value)
        return Missing(converter, position);
    try {
        return read(*value);
    } catch (IllegalParameterTypeException const&) {
        Refuse(position, expected);
    }
}

}  // namespace

template <>
bool ValidateIn<bool>::operator()(unsigned position, Array const* arguments) const
{
    return Convert(*this, position, arguments, ReadBool, kExpectBool);
}

template <>
int ValidateIn<int>::operator()(unsigned position, Array const* arguments) const
{
    return Convert(*this, position, arguments, ReadInt, kExpectNumber);
}

template <>
unsigned int ValidateIn<unsigned int>::operator()(unsigned position, Array const* arguments) const
{
    return Convert(*this, position, arguments, ReadUnsigned, kExpectUnsigned);
}

template <>
float ValidateIn<float>::operator()(unsigned position, Array const* arguments) const
{
    // Reads at double precision and then rounds to the nearest float: 16777217 reaches the member
    // as 16777216.
    return Convert(
        *this, position, arguments, [](Variant const& value) { return static_cast<float>(ReadDouble(value)); },
        kExpectNumber);
}

template <>
double ValidateIn<double>::operator()(unsigned position, Array const* arguments) const
{
    return Convert(*this, position, arguments, ReadDouble, kExpectNumber);
}

template <>
kelcore::UTF16String ValidateIn<kelcore::UTF16String>::operator()(unsigned position, Array const* arguments) const
{
    return Convert(*this, position, arguments, ReadString, kExpectText);
}

template <>
WholeText ValidateIn<WholeText>::operator()(unsigned position, Array const* arguments) const
{
    return Convert(*this, position, arguments, ReadWholeText, kExpectText);
}

// Does not use Convert, which returns T: a bare char pointer would outlive the encoded text it
// points into. The returned CStringArgument owns that text instead.
CStringArgument ValidateIn<char const*>::operator()(unsigned position, Array const* arguments) const
{
    Variant const* value = ArgumentAt(position, arguments);
    if (!value) {
        if (!mHasDefault)
            throw NotEnoughParametersException(position);
        // Keeps the pointer without copying, so the default must outlive the call; a null default
        // reaches the member as null.
        return CStringArgument(mDefault);
    }
    if (value->getType() != Variant::kString)
        Refuse(position, kExpectText);
    return CStringArgument(value->getString().encode());
}

template <>
std::vector<kelcore::UTF16String> ValidateIn<std::vector<kelcore::UTF16String>>::operator()(
    unsigned position, Array const* arguments) const
{
    return Convert(
        *this, position, arguments,
        [](Variant const& value) { return ReadList<kelcore::UTF16String>(value, Variant::kString, ReadString); },
        kExpectTexts);
}

template <>
std::vector<int> ValidateIn<std::vector<int>>::operator()(unsigned position, Array const* arguments) const
{
    return Convert(
        *this, position, arguments,
        [](Variant const& value) { return ReadList<int>(value, Variant::kNumber, ReadInt); }, kExpectNumbers);
}

template <>
std::vector<unsigned int> ValidateIn<std::vector<unsigned int>>::operator()(
    unsigned position, Array const* arguments) const
{
    // The range check and the wrap apply to each entry: [-1, 2] arrives as 4294967295 and 2, and
    // one entry out of range refuses the list.
    return Convert(
        *this, position, arguments,
        [](Variant const& value) { return ReadList<unsigned int>(value, Variant::kNumber, ReadUnsigned); },
        kExpectUnsigneds);
}

template <>
std::vector<double> ValidateIn<std::vector<double>>::operator()(unsigned position, Array const* arguments) const
{
    return Convert(
        *this, position, arguments,
        [](Variant const& value) { return ReadList<double>(value, Variant::kNumber, ReadDouble); }, kExpectNumbers);
}

template <>
std::vector<boost::intrusive_ptr<ScriptObject>> ValidateIn<std::vector<boost::intrusive_ptr<ScriptObject>>>::operator()(
    unsigned position, Array const* arguments) const
{
    return Convert(
        *this, position, arguments,
        [](Variant const& value) {
            // The vector holds a count on each object until the binding lets go of it.
            return ReadList<boost::intrusive_ptr<ScriptObject>>(value, Variant::kLiveObject, ReadCountedObject);
        },
        kExpectObjects);
}

// Yields a pointer without a count, so something else must keep the object alive during the member
// call. A missing argument always throws here, as the default fields are not read.
ScriptObject* ValidateIn<ScriptObject*>::operator()(unsigned position, Array const* arguments) const
{
    Variant const* value = ArgumentAt(position, arguments);
    if (!value)
        throw NotEnoughParametersException(position);
    try {
        return ReadObject(*value);
    } catch (IllegalParameterTypeException const&) {
        Refuse(position, kExpectObject);
    }
}

// Same steps as the plain pointer converter, but the returned pointer counts the object for as
// long as it is held.
boost::intrusive_ptr<ScriptObject> ValidateIn<boost::intrusive_ptr<ScriptObject>>::operator()(
    unsigned position, Array const* arguments) const
{
    Variant const* value = ArgumentAt(position, arguments);
    if (!value)
        throw NotEnoughParametersException(position);
    try {
        return ReadCountedObject(*value);
    } catch (IllegalParameterTypeException const&) {
        Refuse(position, kExpectObject);
    }
}

}  // namespace KVR::Engine
