#pragma once

#include <tuple>
#include <vector>

#include <boost/intrusive_ptr.hpp>

#include "VlCore/Variant.h"
#include "kelcore/UTF16String.h"

namespace KVR::Engine {

class ScriptObject;

// Writes a member's return value into the result of the script call and returns the result.
template <class T>
VlCore::Variant* ValidateOut(T const& value, VlCore::Variant* result);

// int results keep their 32 bits and reach scripts unsigned: -1 arrives as 4294967295.
template <>
VlCore::Variant* ValidateOut<bool>(bool const&, VlCore::Variant*);
template <>
VlCore::Variant* ValidateOut<int>(int const&, VlCore::Variant*);
template <>
VlCore::Variant* ValidateOut<unsigned int>(unsigned int const&, VlCore::Variant*);
// 64-bit results reach scripts as their whole value (a script number).
template <>
VlCore::Variant* ValidateOut<unsigned long>(unsigned long const&, VlCore::Variant*);
template <>
VlCore::Variant* ValidateOut<unsigned long long>(unsigned long long const&, VlCore::Variant*);
template <>
VlCore::Variant* ValidateOut<float>(float const&, VlCore::Variant*);
template <>
VlCore::Variant* ValidateOut<double>(double const&, VlCore::Variant*);
template <>
VlCore::Variant* ValidateOut<kelcore::UTF16String>(kelcore::UTF16String const&, VlCore::Variant*);
template <>
VlCore::Variant* ValidateOut<std::vector<float>>(std::vector<float> const&, VlCore::Variant*);
template <>
VlCore::Variant* ValidateOut<std::vector<kelcore::UTF16String>>(
    std::vector<kelcore::UTF16String> const&, VlCore::Variant*);
template <>
VlCore::Variant* ValidateOut<std::vector<unsigned int>>(std::vector<unsigned int> const&, VlCore::Variant*);
template <>
VlCore::Variant* ValidateOut<std::vector<int>>(std::vector<int> const&, VlCore::Variant*);
// The script gets the object's partner; the native side keeps owning the object. Null stays null.
template <>
VlCore::Variant* ValidateOut<boost::intrusive_ptr<ScriptObject>>(
    boost::intrusive_ptr<ScriptObject> const&, VlCore::Variant*);

// As the string converter, taking the text over instead of copying it, for members that return
// their text by value.
VlCore::Variant* ValidateOutText(kelcore::UTF16String&& value, VlCore::Variant* result);

// As the object converter, then the partner takes over the object's lifetime: the object lives
// as long as the engine keeps the partner. For objects that nothing native holds.
VlCore::Variant* ValidateOut_TransferOwnership(boost::intrusive_ptr<ScriptObject> object, VlCore::Variant* result);

// The result types above, for binders that read the result type off a member's declaration.
using ResultTypes = std::tuple<bool, int, unsigned int, unsigned long, unsigned long long, float, double,
    kelcore::UTF16String, std::vector<float>, std::vector<kelcore::UTF16String>, std::vector<unsigned int>,
    std::vector<int>, boost::intrusive_ptr<ScriptObject>>;

}  // namespace KVR::Engine
