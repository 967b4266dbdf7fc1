#pragma once

#include "glyphsmith/Inscriber.h"

namespace RXQ {

// Fires a trigger of the titler's layout (below the structure; the whole layout for none).
// The layout knows "layout/actions/select" with "all text".
void FireTrigger(Inscriber::Structure* structure, char const* trigger, char const* argument);
// The structure at the path (from the layout's root for none), with one reference that the
// caller releases; null when the layout has none there or no title is being edited.
Inscriber::Structure* GetStructureFromPath(Inscriber::Structure* from, char const* path);

}  // namespace RXQ
