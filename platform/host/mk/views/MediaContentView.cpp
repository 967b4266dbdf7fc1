/*
 * Shows the title content of one media, keeping just the master clip's id and the media's
 * position. The text and the interface query both go through Find, so a reference handed out
 * earlier follows later changes in the model.
 */
#include "mk/ITitlerMedia.h"
#include "mk/views/ModelView.h"
#include "mk/views/Views.h"

namespace host::views {
namespace {

// The content of one media; only a title's answers as ITitlerMedia.
class MediaContentView : public CountedView<MK::ITitlerMedia> {
public:
    using CountedView::CountedView;

    kelcore::UTF16String GetTitleText() const override
    {
        model::Media const* const media = Find();
        return media ? media->titleText : kelcore::UTF16String();
    }

protected:
    bool Supports(kelcore::classref::InterfaceID const&) const override
    {
        model::Media const* const media = Find();
        return media && media->titler;
    }

private:
    model::Media const* Find() const
    {
        model::MasterClip const* const clip = Model().FindMasterClip(Entry());
        // The position is checked against the current list: with 2 media, index 2 gives null
        // instead of reading past the end.
        return clip && Index() < clip->media.size() ? &clip->media[Index()] : nullptr;
    }
};

}  // namespace

kelcore::classref::InterfaceRef<kelcore::classref::Unknown> ViewOfMediaContent(EntryId masterClip, std::size_t index)
{
    MediaContentView* const view = new MediaContentView(masterClip, index);
    return kelcore::classref::InterfaceRef<kelcore::classref::Unknown>(view->GetUnknown());
}

}  // namespace host::views
