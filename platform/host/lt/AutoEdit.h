#pragma once

#include <cstdint>

#include "mk/Refs.h"
#include "model/ProjectState.h"

namespace LT::AutoEdit {

// The id of media the catalogue does not know.
inline constexpr std::uint32_t kUncataloguedMediaId = host::model::kUncataloguedMedia;

// Whether the item belongs to an automatic movie; false for an empty item.
bool IsAutoEditMovieTrackItem(MK::ITrackItemRef const& item);
// The media catalogue's id of the clip's media; kUncataloguedMediaId for an empty clip or media
// it does not know.
std::uint32_t GetVCWMediaIdForMasterClip(MK::IMasterClipRef const& masterClip);

}  // namespace LT::AutoEdit
