#pragma once

#include <stdexcept>

// An argument of a script call, or an entry of a list argument, has the wrong kind.
class IllegalParameterTypeException : public std::runtime_error {
public:
    static constexpr unsigned kUnknownPosition = ~0u;

    IllegalParameterTypeException();
    // position: the argument's, from 0; expected: what it must be ("a text"), a literal.
    IllegalParameterTypeException(unsigned position, char const* expected);

    unsigned Position() const { return mPosition; }
    // Null when the thrower did not say.
    char const* Expected() const { return mExpected; }

private:
    unsigned mPosition = kUnknownPosition;
    char const* mExpected = nullptr;
};
