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

// For measurements only: a global object `name` whose `value` is an accessor with a plain
// native getter and whose `add` is the plain native function, both on its prototype: what the
// engine itself costs for a native getter instead of a data property, the least a member read
// through a native can cost. Its `make()` returns a new object of a class with a finalizer
// (which the engine never allocates in its nursery), the least a script object that releases a
// native object when collected can cost.
bool defineNativeAccessorObject(Engine* engine, char const* name);

}  // namespace VlScript
