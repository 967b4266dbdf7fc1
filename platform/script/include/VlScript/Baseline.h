#pragma once
#include "VlScript/Engine.h"

namespace VlScript {

// For measurements only: defines a global ordinary object `name` with a data property `value`
// (a number) and a plain native function `add(a, b, c)` returning the sum of its arguments, the
// baseline that live-object access is compared against.
bool defineBaselineObject(Engine* engine, char const* name);

} // namespace VlScript
