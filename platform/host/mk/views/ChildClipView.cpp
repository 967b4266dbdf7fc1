/*
 * Shows the child clip held inside a track item. The view stores just the item's id and asks the
 * model again on each call, so once the item or its child clip is gone it answers with an empty
 * name and an empty reference.
 */
#include "mk/IMasterClip.h"
#include "mk/IChildClip.h"
#include "mk/views/ModelView.h"
#include "mk/views/Views.h"

namespace host::views {
namespace {

// The child clip of a clip item.
class ChildClipView : public CountedView<MK::IChildClip> {
public:
    using CountedView::CountedView;

    kelcore::UTF16String GetName() const override
    {
        model::TrackItem const* const item = Model().FindItem(Entry());
        return item && item->childClip ? item->childClip->name : kelcore::UTF16String();
    }
    MK::IMasterClipRef GetMasterClip() const override
    {
        model::TrackItem const* const item = Model().FindItem(Entry());
        // The master clip can be missing while the child clip still names it, so its id is looked
        // up before a view is handed out.
        if (!item || !item->childClip || !Model().FindMasterClip(item->childClip->masterClip))
            return {};
        return ViewOfMasterClip(item->childClip->masterClip);
    }
};

}  // namespace

MK::IChildClipRef ViewOfChildClip(EntryId item)
{
    return MK::IChildClipRef(new ChildClipView(item));
}

}  // namespace host::views
