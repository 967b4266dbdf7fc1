#pragma once

#include <functional>

#include "kelcore/classref/Unknown.h"

namespace kelcore::classref {

// Makes a new object of a registered class, with no reference taken yet.
using ClassFactory = std::function<Unknown*()>;

// Classes are registered by the host's components (and by tests); thread-safe. Registering an
// id again replaces its factory.
void RegisterClass(ClassID const& classID, ClassFactory factory);
void UnregisterClass(ClassID const& classID);

// A new instance of the class, holding one reference; empty when the class is not registered
// or its factory gives nothing.
InterfaceRef<Unknown> CreateClassInstanceRef(ClassID const& classID);

// The same, viewed as T (see QueryInterfaceRef); empty when T is not among its interfaces.
template <class T>
InterfaceRef<T, Unknown> CreateClassInstanceRef(ClassID const& classID)
{
    return QueryInterfaceRef<T>(CreateClassInstanceRef(classID));
}

}  // namespace kelcore::classref
