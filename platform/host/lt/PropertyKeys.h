#pragma once

#include "kelcore/utility/ImmutableString.h"

namespace LT {

// The text an undo step shows in the history.
inline kelcore::utility::ImmutableString const kPropertyKey_TextDescription(u"LT.TextDescription");

}  // namespace LT
