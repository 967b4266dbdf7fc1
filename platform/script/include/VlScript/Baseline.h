#pragma once
#include "VlScript/Engine.h"

namespace VlScript {

// For measurements only: defines a global ordinary object `name` with a data property `value`
// (a number), a plain native function `add(a, b, c)` returning the sum of its arguments and a
// plain native function `make()` returning a new ordinary object, the baseline that live-object
// access and wrapper creation are compared against.
bool defineBaselineObject(Engine* engine, char const* name);

// For measurements only: a full garbage collection now.
void collectGarbage();

}  // namespace VlScript
