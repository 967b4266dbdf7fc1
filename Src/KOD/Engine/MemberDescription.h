// What a member row tells scripts about its member: the kinds of its arguments and result, and the defaults.
#pragma once

#include <cstdlib>
#include <cxxabi.h>
#include <locale>
#include <typeinfo>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

#include <boost/intrusive_ptr.hpp>

#include "ValidateIn.h"
#include "kelcore/UTF16String.h"
#include "kelcore/utility/StringConversion.h"

namespace KVR::Engine {

class ScriptObject;

namespace binders {

struct ParameterDescription {
    char const* type;  // the script kind, as the reference names it ("uint", "string[]")
    bool hasDefault = false;
    std::string defaultText;  // the default as a script writes it; empty without one
};

struct MemberDescription {
    std::vector<ParameterDescription> parameters;
    char const* result;  // the script kind of the result
};

// The script kind of a native argument or result type.
template <class T>
constexpr char const* ScriptKind()
{
    using kelcore::UTF16String;
    using Object = boost::intrusive_ptr<ScriptObject>;
    if constexpr (std::is_same_v<T, bool>)
        return "boolean";
    else if constexpr (std::is_same_v<T, int>)
        return "int";
    else if constexpr (std::is_same_v<T,
                           unsigned int> || std::is_same_v<T, unsigned long> || std::is_same_v<T, unsigned long long>)
        return "uint";
    else if constexpr (std::is_same_v<T, float> || std::is_same_v<T, double>)
        return "number";
    else if constexpr (std::is_same_v<T, UTF16String> || std::is_same_v<T, WholeText> || std::is_same_v<T, char const*>)
        return "string";
    else if constexpr (std::is_same_v<T, ScriptObject*> || std::is_same_v<T, Object>)
        return "object";
    else if constexpr (std::is_same_v<T, std::vector<UTF16String>>)
        return "string[]";
    else if constexpr (std::is_same_v<T, std::vector<int>>)
        return "int[]";
    else if constexpr (std::is_same_v<T, std::vector<unsigned int>>)
        return "uint[]";
    else if constexpr (std::is_same_v<T, std::vector<float>> || std::is_same_v<T, std::vector<double>>)
        return "number[]";
    else if constexpr (std::is_same_v<T, std::vector<Object>>)
        return "object[]";
    else
        static_assert(std::is_same_v<T, void>, "no script kind for this type");
}

// A default as a script writes it; numbers never depend on the process locale.
template <class T>
std::string DefaultText(T const& value)
{
    if constexpr (std::is_same_v<T, bool>) {
        return value ? "true" : "false";
    } else if constexpr (std::is_arithmetic_v<T>) {
        std::ostringstream text;
        text.imbue(std::locale::classic());
        text << value;
        return text.str();
    } else if constexpr (std::is_same_v<T, kelcore::UTF16String>) {
        return "\"" + kelcore::utility::UTF16toStdString(value) + "\"";
    } else if constexpr (std::is_same_v<T, char const*>) {
        return value ? "\"" + std::string(value) + "\"" : std::string("null");
    } else {
        return "a value";
    }
}

// "KVR::DOM::TrackObject" for the class's type.
template <class T>
std::string NativeClassName()
{
    int status = 0;
    char* const demangled = abi::__cxa_demangle(typeid(T).name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : typeid(T).name();
    std::free(demangled);
    return name;
}

template <class T, class Converter>
ParameterDescription DescribeParameter(Converter const& converter)
{
    ParameterDescription description {ScriptKind<T>(), false, {}};
    if constexpr (!std::is_same_v<T, ScriptObject*> && !std::is_same_v<T, boost::intrusive_ptr<ScriptObject>>) {
        description.hasDefault = converter.mHasDefault;
        if (converter.mHasDefault)
            description.defaultText = DefaultText(converter.mDefault);
    }
    return description;
}

}  // namespace binders
}  // namespace KVR::Engine
