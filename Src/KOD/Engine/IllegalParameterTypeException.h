#pragma once

#include <stdexcept>

// An argument of a script call, or an entry of a list argument, has the wrong kind.
class IllegalParameterTypeException : public std::runtime_error {
public:
    IllegalParameterTypeException();
};
