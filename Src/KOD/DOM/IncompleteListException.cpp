/*
 * Gives the exception its fixed text, which what() returns.
 */
#include "DOM/IncompleteListException.h"

namespace KVR::DOM {

IncompleteListException::IncompleteListException() : std::runtime_error("List incomplete after a failed refresh") {}

}  // namespace KVR::DOM
