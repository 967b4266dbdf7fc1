#pragma once

#include <stdexcept>

namespace KVR::DOM {

// A list of script objects whose last rebuild failed part way: it is not handed out until a
// rebuild succeeds, so a script learns of the failure on its next call.
class IncompleteListException : public std::runtime_error {
public:
    IncompleteListException();
};

}  // namespace KVR::DOM
