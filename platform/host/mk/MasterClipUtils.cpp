#include "mk/IMedia.h"
#include "mk/MasterClipUtils.h"

#include "mk/IMasterClip.h"

namespace MK::MasterClipUtils {

IMediaRef GetMedia(IMasterClipRef const& masterClip, std::uint32_t index) {
  return masterClip ? masterClip->GetMediaAt(index) : IMediaRef();
}

}  // namespace MK::MasterClipUtils
