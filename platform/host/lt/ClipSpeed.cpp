/*
 * Changes the speed, length, direction and pitch setting of selected clips. The query and the
 * action apply the same AreClipsOf test to the selection. The action then proposes the first
 * clip's values to the dialog, validates the answer and writes it to the clips and their linked
 * partners in a single edit. Selected items are held as entry ids, which are looked up again in
 * the state being edited.
 */
#include "lt/ClipSpeed.h"

#include <cmath>
#include <string>
#include <utility>

#include "base/HostLog.h"
#include "lt/EditSupport.h"
#include "mk/IMasterClip.h"
#include "mk/IProject.h"
#include "mk/ISequence.h"
#include "mk/ITrackItem.h"
#include "mk/views/SelectionViews.h"
#include "mk/views/Views.h"
#include "model/ItemLinks.h"

namespace LT {

using host::model::EntryId;
using host::model::HostModel;
using host::model::ProjectState;

bool QueryClipSpeed(MK::ISequenceRef const& sequence, MK::ITrackItemSelectionRef const& selection)
{
    EntryId const sequenceEntry = host::views::EntryOf(sequence);
    std::vector<EntryId> const items = host::views::EntriesOf(selection);
    host::HostLog::Instance().Record(
        "LT::QueryClipSpeed", {edit::DescribeEntry(sequenceEntry), edit::DescribeItems(items)});
    ProjectState const* const state = HostModel::Instance().Project();
    return state && edit::AreClipsOf(*state, items, sequenceEntry);
}

bool DoClipSpeed(TVN::Commander* commander, MK::IProjectRef const& project, MK::ISequenceRef const& sequence,
    MK::ITrackItemSelectionRef const& selection, bool flag, ClipSpeedDialog* dialog)
{
    EntryId const sequenceEntry = host::views::EntryOf(sequence);
    std::vector<EntryId> const items = host::views::EntriesOf(selection);
    host::HostLog::Instance().Record("LT::DoClipSpeed",
        {commander ? commander->GetName() : std::string("(none)"), edit::DescribeEntry(sequenceEntry),
            edit::DescribeItems(items), edit::Flags({flag})});
    HostModel& model = HostModel::Instance();
    ProjectState const* const state = model.Project();
    if (!dialog || !state || !edit::AreClipsOf(*state, items, sequenceEntry))
        return false;
    host::model::TrackItem const& first = state->items.at(items.front());
    // The proposals are copied into locals that the dialog may change; neither first nor state is
    // read after the dialog returns.
    double speed = first.speed;
    kelmediatypes::TickTime const original(first.end - first.start);
    kelmediatypes::TickTime duration = original;
    bool linked = true, ripple = false, flag3 = false, reverse = first.reversed, flag5 = false;
    bool keepPitch = first.keepsPitch, flag7 = false;
    if (!dialog->DoClipSpeedDialog(commander, project, speed, linked, duration, original, ripple, flag3, reverse, flag5,
            keepPitch, flag7, false, false, false))
        return false;
    host::HostLog::Instance().Record("LT::DoClipSpeed answer",
        {std::to_string(speed), std::to_string(duration.GetTicks()), edit::Flags({reverse, keepPitch})});
    // Writing the test as !(speed > 0.0) also rejects NaN, which fails every comparison; isfinite
    // then rejects infinity.
    if (!(speed > 0.0) || !std::isfinite(speed) || duration.GetTicks() <= 0)
        return false;
    return model.Edit([&](ProjectState& edited) {
        // A linked clip's partner plays at the same speed, as long.
        std::vector<EntryId> const all = host::model::WithPartners(edited, items);
        // The set tells Settle which items were altered, partners included.
        std::set<EntryId> changed(all.begin(), all.end());
        for (EntryId id : all) {
            host::model::TrackItem& item = edited.items.at(id);
            // The assignment yields item.end itself, so Shift moves the end on from the start.
            // With start 100 and a duration of 50 the end becomes 150. The same duration goes to
            // each clip, whatever its earlier length, and is not recalculated from the speed.
            if (!edit::Shift(item.end = item.start, duration.GetTicks()))
                return false;
            item.speed = speed;
            item.reversed = reverse;
            item.keepsPitch = keepPitch;
        }
        // Settle has the last word: its result becomes the result of the whole edit.
        return edit::Settle(edited, {}, changed);
    });
}

}  // namespace LT
