#include "mk/IMedia.h"
#include "mk/IMasterClip.h"
#include "mk/views/ModelView.h"
#include "mk/views/Views.h"

namespace host::views {
namespace {

class MasterClipView : public CountedView<MK::IMasterClip> {
 public:
  using CountedView::CountedView;

  kelcore::UTF16String GetName() const override {
    model::MasterClip const* const clip = Model().FindMasterClip(Entry());
    return clip ? clip->name : kelcore::UTF16String();
  }
  std::uint32_t GetMediaCount() const override {
    model::MasterClip const* const clip = Model().FindMasterClip(Entry());
    return clip ? static_cast<std::uint32_t>(clip->media.size()) : 0;
  }
  MK::IMediaRef GetMediaAt(std::uint32_t index) const override {
    return index < GetMediaCount() ? ViewOfMedia(Entry(), index) : MK::IMediaRef();
  }
};

}  // namespace

MK::IMasterClipRef ViewOfMasterClip(EntryId masterClip) { return MK::IMasterClipRef(new MasterClipView(masterClip)); }

}  // namespace host::views
