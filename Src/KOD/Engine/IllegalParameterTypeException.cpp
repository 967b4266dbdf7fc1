/*
 * Both constructors share one what() text; the expected kind is kept as a pointer, not copied.
 */
#include "IllegalParameterTypeException.h"

IllegalParameterTypeException::IllegalParameterTypeException() : std::runtime_error("Illegal Parameter type") {}

IllegalParameterTypeException::IllegalParameterTypeException(unsigned position, char const* expected)
    : std::runtime_error("Illegal Parameter type"), mPosition(position), mExpected(expected)
{
}
