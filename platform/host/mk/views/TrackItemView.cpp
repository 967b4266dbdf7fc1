/*
 * Answers for a single track item, be it a clip, gap or transition, by finding it in the model on
 * each call that needs its data. One class implements the clip interfaces for all kinds of item,
 * and Supports decides from the item's present kind which of them may be asked for. When the item
 * is gone, the getters fall back to neutral values, so a reference held across a deletion can
 * still be called.
 */
#include "mk/IComponentChain.h"
#include "mk/IChildClip.h"
#include "mk/IClipTrackItem.h"
#include "mk/IComponentOwner.h"
#include "mk/ITrackItem.h"
#include "mk/views/ModelView.h"
#include "mk/views/Views.h"

namespace host::views {
namespace {

// An item of a track; a clip also answers as IClipTrackItem and IComponentOwner.
class TrackItemView : public CountedView<MK::ITrackItem, MK::IClipTrackItem, MK::IComponentOwner> {
public:
    using CountedView::CountedView;

    // A removed item has no kind of its own: it answers as a gap of no length.
    std::int32_t GetType() const override
    {
        model::TrackItem const* const item = Find();
        return item ? item->kind : MK::kTrackItemType_Gap;
    }
    kelmediatypes::TickTime GetStart() const override
    {
        // Start and end both fall back to 0, which is what gives a removed item its zero length.
        model::TrackItem const* const item = Find();
        return kelmediatypes::TickTime(item ? item->start : 0);
    }
    kelmediatypes::TickTime GetEnd() const override
    {
        model::TrackItem const* const item = Find();
        return kelmediatypes::TickTime(item ? item->end : 0);
    }
    kelcore::utility::Guid GetMediaType() const override
    {
        model::TrackItem const* const item = Find();
        // A removed item gives a default-constructed Guid, not the media type it had before.
        return item ? item->mediaType : kelcore::utility::Guid();
    }

    MK::IChildClipRef GetChildClip() const override
    {
        model::TrackItem const* const item = Find();
        // The child clip's view is addressed by the item's own id, not by the master clip's id
        // kept inside childClip. Items without a child clip, such as gaps, give an empty
        // reference.
        return item && item->childClip ? ViewOfChildClip(Entry()) : MK::IChildClipRef();
    }
    bool GetChildClipName(kelcore::UTF16String& name) const override
    {
        model::TrackItem const* const item = Find();
        // On false the caller's name is left as it was, so the result must be checked before the
        // name is used.
        if (!item || !item->childClip)
            return false;
        name = item->childClip->name;
        return true;
    }

    // The item's id is passed on as the chain's owner with no check of existence or kind; the
    // limit to clips lies in Supports.
    MK::IComponentChainRef GetComponentChain() const override { return ViewOfComponentChain(Entry()); }

protected:
    bool Supports(kelcore::classref::InterfaceID const& id) const override
    {
        // Answered before the lookup, so a removed item keeps its basic interface. The clip
        // interfaces need an existing item of clip kind, and a view whose item has since been
        // removed stops offering them.
        if (id == MK::ITrackItem::kInterfaceID)
            return true;
        model::TrackItem const* const item = Find();
        return item && item->kind == MK::kTrackItemType_Clip;
    }

private:
    // Call this afresh in each method and do not keep the pointer: it points into the model, and
    // null means the item no longer exists.
    model::TrackItem const* Find() const { return Model().FindItem(Entry()); }
};

}  // namespace

MK::ITrackItemRef ViewOfTrackItem(EntryId item)
{
    return MK::ITrackItemRef(new TrackItemView(item));
}

}  // namespace host::views
