#pragma once

#include <exception>

namespace kelcore::classref {

// Thrown when an empty interface reference is used.
class NullInterfaceException : public std::exception {
public:
    char const* what() const noexcept override { return "Null interface"; }
};

}  // namespace kelcore::classref
