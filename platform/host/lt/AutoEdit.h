#pragma once

#include "mk/Refs.h"

namespace LT::AutoEdit {

// Whether the item belongs to an automatic movie; false for an empty item.
bool IsAutoEditMovieTrackItem(MK::ITrackItemRef const& item);

}  // namespace LT::AutoEdit
