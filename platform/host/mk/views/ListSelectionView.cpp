/*
 * Holds a selection that belongs to the caller and not to the project. It comes in two forms,
 * chosen by the factory function: an empty list that items are added to, or one that names a
 * master clip. Items are remembered by entry id and checked against the model when they are read.
 */
#include <algorithm>

#include "kelcore/classref/NullInterfaceException.h"
#include "mk/IMasterClip.h"
#include "mk/ITrackItem.h"
#include "mk/ITrackItemGroup.h"
#include "mk/ITrackItemSelection.h"
#include "mk/TrackItemSelectionFactory.h"
#include "mk/views/ModelView.h"
#include "mk/views/Views.h"

namespace host::views {
namespace {

// A selection of its own: the items added to it, or the master clip of a clip to add.
class ListSelectionView : public CountedView<MK::ITrackItemSelection, MK::ITrackItemGroup> {
public:
    explicit ListSelectionView(EntryId masterClip) : CountedView(model::kNoEntry), mMasterClip(masterClip) {}

    void AddItem(MK::ITrackItemRef const& item, bool) override
    {
        EntryId const entry = EntryOf(item);
        // Items without an entry and items already in the list are dropped silently, so adding the
        // same item twice leaves it in the selection once, at its first position.
        if (entry != model::kNoEntry && std::find(mItems.begin(), mItems.end(), entry) == mItems.end())
            mItems.push_back(entry);
    }
    MK::ITrackItemRef FindItem(MK::ITrackItemRef const& item, bool) const override
    {
        EntryId const entry = EntryOf(item);
        // Being in the list is not enough: the item must also still exist in the model.
        bool const held = Model().FindItem(entry) && std::find(mItems.begin(), mItems.end(), entry) != mItems.end();
        return held ? ViewOfTrackItem(entry) : MK::ITrackItemRef();
    }
    MK::IMasterClipRef GetMasterClip() const override
    {
        return mMasterClip == model::kNoEntry ? MK::IMasterClipRef() : ViewOfMasterClip(mMasterClip);
    }
    void GetItems(MK::TrackItemList& items) const override
    {
        // The caller's list is replaced, not extended. Items that have left the model are skipped
        // here but keep their place in mItems, so they show up again if the model finds their id
        // once more.
        items.clear();
        for (EntryId entry : mItems)
            if (Model().FindItem(entry))
                items.push_back(ViewOfTrackItem(entry));
    }

private:
    std::vector<EntryId> mItems;
    EntryId const mMasterClip;
};

}  // namespace
}  // namespace host::views

namespace MK::TrackItemSelectionFactory {

ITrackItemSelectionRef CreateSelection()
{
    return ITrackItemSelectionRef(new host::views::ListSelectionView(host::model::kNoEntry));
}

ITrackItemSelectionRef CreateSelection(IMasterClipRef const& masterClip, kelmediatypes::FrameRate const&,
    ISourceFactoryRef const&, bool, TrackItemSelectionMode::Type, bool)
{
    // Checked before the entry is taken, so a selection made by this overload always starts from a
    // clip the caller really passed.
    if (!masterClip)
        throw kelcore::classref::NullInterfaceException();
    return ITrackItemSelectionRef(new host::views::ListSelectionView(host::views::EntryOf(masterClip)));
}

}  // namespace MK::TrackItemSelectionFactory
