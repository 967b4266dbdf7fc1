/*
 * Turns SelectItemInTimeline broadcasts into changes of a sequence's stored selection. One shared
 * listener logs each such message, then finds the item's sequence inside HostModel::Adjust and
 * rewrites that sequence's selection list; other messages are ignored. Starting and stopping add
 * and remove that same listener object on the station.
 */
#include "lt/TimelineSelection.h"

#include <algorithm>

#include "base/HostLog.h"
#include "kelcore/messaging/Listener.h"
#include "kelcore/messaging/Station.h"
#include "lt/AutomationMessages.h"
#include "lt/EditSupport.h"
#include "mk/ITrackItem.h"
#include "lt/TimelineMessages.h"
#include "mk/views/Views.h"
#include "model/TrackLayout.h"

namespace LT {
namespace {

class TimelineSelectionListener : public kelcore::messaging::Listener {
public:
    void ListenToMessage(kelcore::messaging::Message const& message) override
    {
        auto const* const select = kelcore::messaging::MessageCast<SelectItemInTimeline>(message);
        if (!select)
            return;
        host::model::EntryId const item = host::views::EntryOf(select->mItem);
        host::HostLog::Instance().Record(
            "LT::SelectItemInTimeline", {edit::DescribeEntry(item), edit::Flags({select->mAddToSelection})});
        bool const add = select->mAddToSelection;
        host::model::HostModel::Instance().Adjust([item, add](host::model::ProjectState& state) {
            // Testing for kNoEntry first means items.at is reached only for an item found on a
            // sequence. A gap or a transition leaves the selection as it was, even without the add
            // flag.
            host::model::EntryId const sequence = host::model::SequenceOfItem(state, item);
            if (sequence == host::model::kNoEntry
                || std::as_const(state).items.at(item).kind != MK::kTrackItemType_Clip)
                return;
            std::vector<host::model::EntryId>& selection = state.sequences.at(sequence).selection;
            if (!add)
                selection.clear();
            // With A selected, B gives A, B when adding and B alone otherwise; adding A again
            // keeps one entry.
            if (std::find(selection.begin(), selection.end(), item) == selection.end())
                selection.push_back(item);
        });
    }
};

TimelineSelectionListener& TheListener()
{
    // Never deleted, so the address stays valid until the process ends.
    static auto* listener = new TimelineSelectionListener;
    return *listener;
}

}  // namespace

void StartTimelineSelection()
{
    kelcore::messaging::AddListener(kStation_TestAutomation, &TheListener());
}

void StopTimelineSelection()
{
    kelcore::messaging::RemoveListener(kStation_TestAutomation, &TheListener());
}

}  // namespace LT
