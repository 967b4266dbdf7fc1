/*
 * Gives access to the list of selected items kept in a sequence and turns such a selection back
 * into entry ids. The view stores no items: adding writes to the model through Adjust, and reading
 * makes new item views from the ids found there. EntriesOf goes through the ITrackItemGroup
 * interface, so it takes a selection object of another class too, if that answers it.
 */
#include <algorithm>

#include "mk/IMasterClip.h"
#include "mk/ITrackItem.h"
#include "mk/ITrackItemGroup.h"
#include "mk/ITrackItemSelection.h"
#include "mk/views/ModelView.h"
#include "mk/views/SelectionViews.h"
#include "mk/views/Views.h"
#include "model/TrackLayout.h"

namespace host::views {
namespace {

// What the timeline has selected in a sequence. Selecting is no edit: it changes the model
// without an undo step.
class SequenceSelectionView : public CountedView<MK::ITrackItemSelection, MK::ITrackItemGroup> {
public:
    using CountedView::CountedView;

    void AddItem(MK::ITrackItemRef const& item, bool) override
    {
        EntryId const entry = EntryOf(item);
        model::HostModel::Instance().Adjust([&](model::ProjectState& state) {
            // An item of another sequence, or one already selected, is passed over, so adding the
            // same item twice leaves one entry.
            if (model::SequenceOfItem(state, entry) != Entry() || Holds(entry))
                return;
            state.sequences.at(Entry()).selection.push_back(entry);
        });
    }
    MK::ITrackItemRef FindItem(MK::ITrackItemRef const& item, bool) const override
    {
        EntryId const entry = EntryOf(item);
        // Both tests are needed, since the selection may still list the id of an item that has
        // been removed.
        return Model().FindItem(entry) && Holds(entry) ? ViewOfTrackItem(entry) : MK::ITrackItemRef();
    }
    MK::IMasterClipRef GetMasterClip() const override { return {}; }
    void GetItems(MK::TrackItemList& items) const override
    {
        // Cleared before the lookup, so a missing sequence leaves an empty list and not the
        // caller's old items.
        items.clear();
        model::Sequence const* const sequence = Model().FindSequence(Entry());
        if (!sequence)
            return;
        for (EntryId entry : sequence->selection)
            if (Model().FindItem(entry))
                items.push_back(ViewOfTrackItem(entry));
    }

private:
    bool Holds(EntryId entry) const
    {
        model::Sequence const* const sequence = Model().FindSequence(Entry());
        return sequence
            && std::find(sequence->selection.begin(), sequence->selection.end(), entry) != sequence->selection.end();
    }
};

}  // namespace

MK::ITrackItemSelectionRef ViewOfSequenceSelection(EntryId sequence)
{
    return MK::ITrackItemSelectionRef(new SequenceSelectionView(sequence));
}

std::vector<EntryId> EntriesOf(MK::ITrackItemSelectionRef const& selection)
{
    std::vector<EntryId> entries;
    MK::ITrackItemGroupRef const group = kelcore::classref::QueryInterfaceRef<MK::ITrackItemGroup>(selection);
    // A selection that does not answer as a group gives the same empty result as one with no
    // items.
    if (!group)
        return entries;
    MK::TrackItemList items;
    group->GetItems(items);
    for (MK::ITrackItemRef const& item : items)
        entries.push_back(EntryOf(item));
    return entries;
}

}  // namespace host::views
