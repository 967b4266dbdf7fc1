#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include <boost/intrusive_ptr.hpp>

#include "VlCore/Array.h"
#include "kelcore/UTF16String.h"

namespace KVR::Engine {

class ScriptObject;

// The most entries a list argument may have; a longer list is refused whole.
constexpr std::size_t kMostListEntries = std::size_t {1} << 20;
// The range of numbers an unsigned argument takes: the 32-bit values, negative ones wrapping.
constexpr double kLowestUnsignedArgument = std::numeric_limits<std::int32_t>::min();
constexpr double kHighestUnsignedArgument = std::numeric_limits<std::uint32_t>::max();

// Reads argument `position` of a script call, checks its script kind and yields the native value.
// A missing argument yields the default when there is one, else NotEnoughParametersException;
// an argument of the wrong kind throws IllegalParameterTypeException.
//
// `Held` is what the binding keeps for the length of the member call; it converts to the
// parameter type.
template <class T>
class ValidateIn {
public:
    using Held = T;

    ValidateIn() : mHasDefault(false), mDefault() {}
    explicit ValidateIn(T defaultValue) : mHasDefault(true), mDefault(std::move(defaultValue)) {}

    Held operator()(unsigned position, VlCore::Array const* arguments) const;

    bool mHasDefault;
    T mDefault;
};

// A string argument with every unit the script gave, NULs included: for members that must refuse
// what the string converter would cut at the first NUL (a path would name another file).
struct WholeText {
    kelcore::UTF16String text;
};

// The 8-bit text of a string argument, alive for the length of the member call.
class CStringArgument {
public:
    explicit CStringArgument(std::string text) : mText(std::move(text)), mLiteral(nullptr), mIsLiteral(false) {}
    explicit CStringArgument(char const* literal) : mLiteral(literal), mIsLiteral(true) {}
    operator char const*() const { return mIsLiteral ? mLiteral : mText.c_str(); }

private:
    std::string mText;
    char const* mLiteral;
    bool mIsLiteral;
};

template <>
class ValidateIn<char const*> {
public:
    using Held = CStringArgument;

    ValidateIn() : mHasDefault(false), mDefault(nullptr) {}
    explicit ValidateIn(char const* defaultValue) : mHasDefault(true), mDefault(defaultValue) {}

    Held operator()(unsigned position, VlCore::Array const* arguments) const;

    bool mHasDefault;
    char const* mDefault;
};

// Object arguments never have a default.
template <>
class ValidateIn<ScriptObject*> {
public:
    using Held = ScriptObject*;

    ValidateIn() = default;

    Held operator()(unsigned position, VlCore::Array const* arguments) const;

    bool mHasDefault = false;
    ScriptObject* mDefault = nullptr;
};

template <>
class ValidateIn<boost::intrusive_ptr<ScriptObject>> {
public:
    using Held = boost::intrusive_ptr<ScriptObject>;

    ValidateIn() = default;

    Held operator()(unsigned position, VlCore::Array const* arguments) const;

    bool mHasDefault = false;
    ScriptObject* mDefault = nullptr;
};

// The converters this library provides; others are not defined.
template <>
bool ValidateIn<bool>::operator()(unsigned, VlCore::Array const*) const;
template <>
int ValidateIn<int>::operator()(unsigned, VlCore::Array const*) const;
template <>
unsigned int ValidateIn<unsigned int>::operator()(unsigned, VlCore::Array const*) const;
template <>
float ValidateIn<float>::operator()(unsigned, VlCore::Array const*) const;
template <>
double ValidateIn<double>::operator()(unsigned, VlCore::Array const*) const;
template <>
kelcore::UTF16String ValidateIn<kelcore::UTF16String>::operator()(unsigned, VlCore::Array const*) const;
template <>
WholeText ValidateIn<WholeText>::operator()(unsigned, VlCore::Array const*) const;
template <>
std::vector<kelcore::UTF16String> ValidateIn<std::vector<kelcore::UTF16String>>::operator()(
    unsigned, VlCore::Array const*) const;
template <>
std::vector<int> ValidateIn<std::vector<int>>::operator()(unsigned, VlCore::Array const*) const;
template <>
std::vector<unsigned int> ValidateIn<std::vector<unsigned int>>::operator()(unsigned, VlCore::Array const*) const;
template <>
std::vector<double> ValidateIn<std::vector<double>>::operator()(unsigned, VlCore::Array const*) const;
template <>
std::vector<boost::intrusive_ptr<ScriptObject>> ValidateIn<std::vector<boost::intrusive_ptr<ScriptObject>>>::operator()(
    unsigned, VlCore::Array const*) const;

// The parameter types above (the ones with a converter), for binders that read the parameter
// types off a member's declaration.
using ArgumentTypes = std::tuple<bool, int, unsigned int, float, double, kelcore::UTF16String, WholeText, char const*,
    ScriptObject*, boost::intrusive_ptr<ScriptObject>, std::vector<kelcore::UTF16String>, std::vector<int>,
    std::vector<unsigned int>, std::vector<double>, std::vector<boost::intrusive_ptr<ScriptObject>>>;

}  // namespace KVR::Engine
