/*
 * Implements a script object whose constructor binds script names to member functions through
 * ScriptItem, giving each the validators for its arguments and the converter for its result. A
 * script call thus passes through a ValidateIn per argument, the bound method, and a ValidateOut
 * on the way back. The echo methods render what they received as text, so a test can read the
 * converted argument, while the getters return fixed values that exercise result conversion.
 * Shared state is small: mCalls per object, and the static sDestroyed across all instances.
 */
#include "Probe.h"

#include <charconv>
#include <stdexcept>

#include "IllegalParameterTypeException.h"
#include "NotEnoughParametersException.h"
#include "kelcore/classref/NullInterfaceException.h"
#include "kelcore/utility/StringConversion.h"

namespace kodtest {

using kelcore::UTF16String;
using kelcore::utility::AsciiToUTF16;
using kelcore::utility::UTF16toStdString;
using kelcore::utility::UTF8to16;
using KVR::Engine::ScriptItem;
using KVR::Engine::ScriptObject;
using KVR::Engine::ValidateIn;
using KVR::Engine::ValidateOut;

namespace {

// Without a format or precision, std::to_chars writes the shortest digits that read back as the
// same double, so 0.1 gives "0.1", while 0.1f widened to double gives "0.10000000149011612".
std::string Text(double value)
{
    char buffer[64];
    // to_chars adds no terminating NUL, so the string has to be built from the range up to the
    // returned end pointer. 64 bytes leave ample room, as the shortest form of a double needs at
    // most 24 characters.
    auto const end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    return std::string(buffer, end);
}

// Writes the element count, a colon, then the rendered elements split by "|": {1, 2} gives
// "2:1|2". The count tells an empty list, "0:", from a list holding one empty string, "1:".
// Elements are not escaped, so a "|" inside one looks like a separator. The renderer must return a
// std::string, since the separator is a plain literal added in front of it.
template <class T, class Render>
UTF16String Joined(std::vector<T> const& values, Render render)
{
    std::string out = std::to_string(values.size()) + ":";
    for (std::size_t i = 0; i < values.size(); ++i)
        out += (i ? "|" : "") + render(values[i]);
    return UTF8to16(out);
}

using String = ValidateIn<UTF16String>;

}  // namespace

// One counter for all instances, raised by the destructor. It is not reset here, so tests that
// compare absolute values must zero it first.
int Probe::sDestroyed = 0;

// dynamic_cast on a null pointer yields null, so a null object gives "?" just like an object of
// another class.
std::string LabelOf(ScriptObject const* object)
{
    auto const* probe = dynamic_cast<Probe const*>(object);
    return probe ? UTF16toStdString(probe->GetLabel()) : "?";
}

// Names get their ids in the order of registration, so moving a line here changes the ids of the
// members after it.
Probe::Probe(std::string const& label) : mLabel(label)
{
    auto name = [](char const* text) { return AsciiToUTF16(text); };
    // The converter shared by the members that return UTF16String; the others name their own
    // ValidateOut instantiation.
    auto const out = &ValidateOut<UTF16String>;
    RegisterItem(ScriptItem::ConstructReadOnlyProperty(name("label"), out, &Probe::GetLabel, this));
    RegisterItem(ScriptItem::ConstructMethod(name("echoBool"), ValidateIn<bool>(), out, &Probe::EchoBool, this));
    RegisterItem(ScriptItem::ConstructMethod(name("echoInt"), ValidateIn<int>(), out, &Probe::EchoInt, this));
    RegisterItem(
        ScriptItem::ConstructMethod(name("echoUint"), ValidateIn<unsigned int>(), out, &Probe::EchoUint, this));
    RegisterItem(ScriptItem::ConstructMethod(name("echoFloat"), ValidateIn<float>(), out, &Probe::EchoFloat, this));
    RegisterItem(ScriptItem::ConstructMethod(name("echoDouble"), ValidateIn<double>(), out, &Probe::EchoDouble, this));
    RegisterItem(ScriptItem::ConstructMethod(name("echoString"), String(), out, &Probe::EchoString, this));
    RegisterItem(
        ScriptItem::ConstructMethod(name("echoCString"), ValidateIn<char const*>(), out, &Probe::EchoCString, this));
    RegisterItem(ScriptItem::ConstructMethod(
        name("echoStrings"), ValidateIn<std::vector<UTF16String>>(), out, &Probe::EchoStrings, this));
    RegisterItem(
        ScriptItem::ConstructMethod(name("echoInts"), ValidateIn<std::vector<int>>(), out, &Probe::EchoInts, this));
    RegisterItem(ScriptItem::ConstructMethod(
        name("echoUints"), ValidateIn<std::vector<unsigned int>>(), out, &Probe::EchoUints, this));
    RegisterItem(ScriptItem::ConstructMethod(
        name("echoDoubles"), ValidateIn<std::vector<double>>(), out, &Probe::EchoDoubles, this));
    RegisterItem(
        ScriptItem::ConstructMethod(name("echoObject"), ValidateIn<ScriptObject*>(), out, &Probe::EchoObject, this));
    RegisterItem(ScriptItem::ConstructMethod(
        name("echoCounted"), ValidateIn<boost::intrusive_ptr<ScriptObject>>(), out, &Probe::EchoCounted, this));
    RegisterItem(ScriptItem::ConstructMethod(name("echoObjects"),
        ValidateIn<std::vector<boost::intrusive_ptr<ScriptObject>>>(), out, &Probe::EchoObjects, this));
    // The second and third validators are built with a value, 7 and "dflt", and the first with
    // none. With those two values and a first argument of 1, the method returns "1,7,dflt".
    RegisterItem(ScriptItem::ConstructMethod(name("defaults"), ValidateIn<int>(), ValidateIn<int>(7),
        String(AsciiToUTF16("dflt")), out, &Probe::Defaults, this));
    RegisterItem(ScriptItem::ConstructMethod(name("countStrings"), ValidateIn<std::vector<UTF16String>>(),
        &ValidateOut<unsigned int>, &Probe::CountStrings, this));
    RegisterItem(
        ScriptItem::ConstructMethod(name("retInt"), ValidateIn<int>(), &ValidateOut<int>, &Probe::RetInt, this));
    RegisterItem(ScriptItem::ConstructMethod(
        name("retUint"), ValidateIn<unsigned int>(), &ValidateOut<unsigned int>, &Probe::RetUint, this));
    // The argument comes in as a double so that whole numbers above 32 bits can reach the method:
    // 4294967296 arrives exactly and is cast to unsigned long long there.
    RegisterItem(ScriptItem::ConstructMethod(
        name("retUint64"), ValidateIn<double>(), &ValidateOut<unsigned long long>, &Probe::RetUint64, this));
    // Takes a double, so the narrowing to single precision happens inside RetFloat and not in the
    // argument's validator.
    RegisterItem(ScriptItem::ConstructMethod(
        name("retFloat"), ValidateIn<double>(), &ValidateOut<float>, &Probe::RetFloat, this));
    RegisterItem(ScriptItem::ConstructMethod(
        name("retDouble"), ValidateIn<double>(), &ValidateOut<double>, &Probe::RetDouble, this));
    RegisterItem(ScriptItem::ConstructMethod(name("retString"), String(), out, &Probe::RetString, this));
    RegisterItem(ScriptItem::ConstructMethod(name("retObject"), ValidateIn<bool>(),
        &ValidateOut<boost::intrusive_ptr<ScriptObject>>, &Probe::RetObject, this));
    RegisterItem(ScriptItem::ConstructReadOnlyProperty(name("nulString"), out, &Probe::GetNulString, this));
    RegisterItem(ScriptItem::ConstructReadOnlyProperty(
        name("floats"), &ValidateOut<std::vector<float>>, &Probe::GetFloats, this));
    RegisterItem(ScriptItem::ConstructReadOnlyProperty(
        name("strings"), &ValidateOut<std::vector<UTF16String>>, &Probe::GetStrings, this));
    RegisterItem(ScriptItem::ConstructReadOnlyProperty(
        name("uints"), &ValidateOut<std::vector<unsigned int>>, &Probe::GetUints, this));
    RegisterItem(
        ScriptItem::ConstructReadOnlyProperty(name("ints"), &ValidateOut<std::vector<int>>, &Probe::GetInts, this));
    RegisterItem(ScriptItem::ConstructMethod(name("fail"), String(), &ValidateOut<bool>, &Probe::Fail, this));
}

Probe::~Probe()
{
    // Lets tests see when an object really goes, which the script side alone can't show.
    ++sDestroyed;
}

UTF16String Probe::GetLabel() const
{
    return UTF8to16(mLabel);
}

UTF16String Probe::EchoBool(bool value)
{
    // Counted in the body, so a call that fails while its arguments are being converted leaves
    // mCalls unchanged.
    ++mCalls;
    return AsciiToUTF16(value ? "true" : "false");
}

UTF16String Probe::EchoInt(int value)
{
    ++mCalls;
    return AsciiToUTF16(std::to_string(value).c_str());
}

UTF16String Probe::EchoUint(unsigned int value)
{
    ++mCalls;
    return AsciiToUTF16(std::to_string(value).c_str());
}

// Widened back to double, so the text shows what single precision kept.
UTF16String Probe::EchoFloat(float value)
{
    ++mCalls;
    return AsciiToUTF16(Text(static_cast<double>(value)).c_str());
}

UTF16String Probe::EchoDouble(double value)
{
    ++mCalls;
    return AsciiToUTF16(Text(value).c_str());
}

UTF16String Probe::EchoString(UTF16String const& value)
{
    ++mCalls;
    return value;
}

UTF16String Probe::EchoCString(char const* value)
{
    ++mCalls;
    // A null pointer becomes the text "(null)" and never reaches UTF8to16, while an empty string
    // stays empty, so the result tells the two apart.
    return value ? UTF8to16(value) : AsciiToUTF16("(null)");
}

UTF16String Probe::EchoStrings(std::vector<UTF16String> const& values)
{
    ++mCalls;
    return Joined(values, UTF16toStdString);
}

UTF16String Probe::EchoInts(std::vector<int> const& values)
{
    ++mCalls;
    return Joined(values, [](int v) { return std::to_string(v); });
}

UTF16String Probe::EchoUints(std::vector<unsigned int> const& values)
{
    ++mCalls;
    return Joined(values, [](unsigned int v) { return std::to_string(v); });
}

UTF16String Probe::EchoDoubles(std::vector<double> const& values)
{
    ++mCalls;
    return Joined(values, Text);
}

UTF16String Probe::EchoObject(ScriptObject* object)
{
    ++mCalls;
    return UTF8to16(LabelOf(object));
}

// The parameter is taken by value and holds a reference of its own, so the count in the text
// includes it.
UTF16String Probe::EchoCounted(boost::intrusive_ptr<ScriptObject> object)
{
    ++mCalls;
    return UTF8to16(LabelOf(object.get()) + " refs " + std::to_string(object->GetRefCount()));
}

UTF16String Probe::EchoObjects(std::vector<boost::intrusive_ptr<ScriptObject>> const& objects)
{
    ++mCalls;
    // A null entry or one that isn't a Probe shows as "?", so a probe labelled "a" followed by
    // null gives "2:a|?".
    return Joined(objects, [](boost::intrusive_ptr<ScriptObject> const& o) { return LabelOf(o.get()); });
}

UTF16String Probe::Defaults(int a, int b, UTF16String const& c)
{
    ++mCalls;
    return UTF8to16(std::to_string(a) + "," + std::to_string(b) + "," + UTF16toStdString(c));
}

unsigned int Probe::CountStrings(std::vector<UTF16String> const& values)
{
    ++mCalls;
    return static_cast<unsigned int>(values.size());
}

UTF16String Probe::GetNulString() const
{
    // The explicit length keeps the characters after the embedded NUL; built from the bare literal
    // pointer, the string would end at "a".
    return UTF16String(u"a\0b", 3);
}

std::vector<float> Probe::GetFloats() const
{
    // 0.5 is exact in binary and 0.1 is not, so the second value reveals that a float was widened.
    return {0.5f, 0.1f};
}

std::vector<UTF16String> Probe::GetStrings() const
{
    return {u"x", UTF16String(u"y\0z", 3), u""};
}

std::vector<unsigned int> Probe::GetUints() const
{
    // The largest 32-bit value would turn into -1 if it were converted as a signed integer.
    return {0u, 4294967295u};
}

std::vector<int> Probe::GetInts() const
{
    return {-1, 2};
}

// The kinds take different routes out: the first four surface in scripts as error 20, while the
// thrown int passes through a direct call unchanged. Any other text, such as "none", returns true.
// The call is counted before the throw.
bool Probe::Fail(UTF16String const& kind)
{
    ++mCalls;
    std::string const what = UTF16toStdString(kind);
    if (what == "illegal")
        throw IllegalParameterTypeException();
    if (what == "missing")
        throw NotEnoughParametersException();
    if (what == "null")
        throw kelcore::classref::NullInterfaceException();
    if (what == "runtime")
        throw std::runtime_error("host failure");
    if (what == "int")
        throw 42;
    return true;
}

}  // namespace kodtest
