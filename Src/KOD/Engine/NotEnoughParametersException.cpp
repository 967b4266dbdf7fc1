/*
 * Keeps the missing argument's position beside a fixed what() text.
 */
#include "NotEnoughParametersException.h"

NotEnoughParametersException::NotEnoughParametersException(unsigned position)
    : std::runtime_error("Not Enough Parameters"), mPosition(position)
{
}
