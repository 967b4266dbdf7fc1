#pragma once

#include <stdexcept>

// A script call left out an argument whose parameter has no default.
class NotEnoughParametersException : public std::runtime_error {
public:
    static constexpr unsigned kUnknownPosition = ~0u;

    // position: the argument's, from 0, when the thrower knows it.
    explicit NotEnoughParametersException(unsigned position = kUnknownPosition);

    unsigned Position() const { return mPosition; }

private:
    unsigned mPosition;
};
