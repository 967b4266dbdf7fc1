#include "NotEnoughParametersException.h"

NotEnoughParametersException::NotEnoughParametersException() : std::runtime_error("Not Enough Parameters") {}
