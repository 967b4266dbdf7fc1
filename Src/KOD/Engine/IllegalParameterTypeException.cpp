#include "IllegalParameterTypeException.h"

IllegalParameterTypeException::IllegalParameterTypeException() : std::runtime_error("Illegal Parameter type") {}
