#pragma once
// Calls from the scripting core's portable classes into the JavaScript layer.
#include "VlCore/Array.h"
#include "VlCore/Error.h"
#include "VlCore/Variant.h"

namespace VlCore {
class LiveObject;
namespace detail {

// Calls a script function with a live object as this; 0 on success, else the error code.
int invokeScriptFunction(
    LiveObject* self, Variant const& function, Array const& arguments, Variant& result, Error* error);

// The file of the innermost script running on this thread ("" when none).
String currentScriptFile();

}  // namespace detail
}  // namespace VlCore
