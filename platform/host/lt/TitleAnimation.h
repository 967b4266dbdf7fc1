#pragma once

#include "kelcore/UTF16String.h"

namespace LT {

// Applies the named animation to the title being edited.
void ApplyTitleAnimation(kelcore::UTF16String const& animation);

}  // namespace LT
