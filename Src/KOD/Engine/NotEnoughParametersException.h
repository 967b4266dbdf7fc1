#pragma once

#include <stdexcept>

// A script call left out an argument whose parameter has no default.
class NotEnoughParametersException : public std::runtime_error {
public:
    NotEnoughParametersException();
};
