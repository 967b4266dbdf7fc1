#include "Script.h"

namespace VN {

// Out of line, so the class's type information is emitted here, with the library.
Script::~Script() = default;

}  // namespace VN
