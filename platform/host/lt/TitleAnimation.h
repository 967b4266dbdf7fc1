#pragma once

#include "kelcore/UTF16String.h"

namespace LT {

// Applies the named preset animation to the title being edited in the titler, or, when none is,
// to the title clips selected in the active sequence's timeline (one undoable edit). False, and
// nothing changed, for an animation the titler does not offer or when there is no such title.
bool ApplyTitleAnimation(kelcore::UTF16String const& animation);

}  // namespace LT
