/*
 * Reads and changes a sequence's work area and reads its player position. Getters look the
 * sequence up and return a time by value; setters first record the call with its arguments as
 * text, then hand a small change function to SetArea, which runs it inside sequenceedit::Apply.
 * The checks on the resulting area sit in SetArea, so the three setters share them.
 */
#include <algorithm>
#include <string>

#include "lt/SequenceActions.h"
#include "lt/SequenceEdit.h"

namespace LT::SequenceActions {
namespace {

using host::model::ProjectState;
using host::model::Sequence;
using host::model::WorkArea;
using kelmediatypes::TickTime;

std::string Flag(bool value)
{
    return value ? "true" : "false";
}

// Sets the work area to what the change makes of it; false for an area that starts before the
// sequence or ends before it starts.
bool SetArea(MK::ISequenceRef const& sequence, bool undoable, void (*change)(WorkArea&, TickTime, TickTime),
    TickTime in, TickTime out)
{
    return sequenceedit::Apply(sequence, undoable, [&](ProjectState&, Sequence& target) {
        // The change runs on a copy, so a refused area leaves the sequence as it was.
        WorkArea area = target.workArea;
        change(area, in, out);
        // An empty area passes: in 50 and out 50 is accepted, in 50 and out 20 is not.
        if (area.in < 0 || area.out < area.in)
            return false;
        // Setting the values already there also gives false from this function, just like a
        // refusal.
        bool const changed = area.in != target.workArea.in || area.out != target.workArea.out;
        target.workArea = area;
        return changed;
    });
}

}  // namespace

TickTime GetEditLine(MK::ISequenceRef sequence)
{
    // An unknown sequence gives 0, which a caller cannot tell from a player standing at tick 0.
    Sequence const* const found = sequenceedit::Find(sequence);
    return TickTime(found ? found->playerPosition : 0);
}

TickTime GetWorkInPoint(MK::ISequenceRef sequence)
{
    Sequence const* const found = sequenceedit::Find(sequence);
    return TickTime(found ? found->workArea.in : 0);
}

TickTime GetWorkOutPoint(MK::ISequenceRef sequence)
{
    Sequence const* const found = sequenceedit::Find(sequence);
    return TickTime(found ? found->workArea.out : 0);
}

bool SetWorkInPoint(MK::ISequenceRef sequence, TickTime in, bool undoable)
{
    sequenceedit::Record("LT::SequenceActions::SetWorkInPoint",
        {sequenceedit::Name(sequence), std::to_string(in.GetTicks()), Flag(undoable)});
    return SetArea(
        sequence, undoable,
        [](WorkArea& area, TickTime time, TickTime) {
            area.in = time.GetTicks();
            // Pushes the end along when the start passes it: 100 to 200 with a new start of 250
            // becomes 250 to 250.
            area.out = std::max(area.out, area.in);
        },
        in, in);
}

bool SetWorkOutPoint(MK::ISequenceRef sequence, TickTime out, bool undoable)
{
    sequenceedit::Record("LT::SequenceActions::SetWorkOutPoint",
        {sequenceedit::Name(sequence), std::to_string(out.GetTicks()), Flag(undoable)});
    return SetArea(
        sequence, undoable,
        [](WorkArea& area, TickTime, TickTime time) {
            // The end arrives as the last parameter; a new end of 50 on 100 to 200 gives 50 to 50.
            area.out = time.GetTicks();
            area.in = std::min(area.in, area.out);
        },
        out, out);
}

bool SetWorkInOutPoint(MK::ISequenceRef sequence, TickTime in, TickTime out, bool undoable)
{
    sequenceedit::Record("LT::SequenceActions::SetWorkInOutPoint",
        {sequenceedit::Name(sequence), std::to_string(in.GetTicks()), std::to_string(out.GetTicks()), Flag(undoable)});
    return SetArea(
        sequence, undoable,
        [](WorkArea& area, TickTime first, TickTime last) {
            // Neither end is adjusted to the other here, so a reversed pair reaches SetArea's
            // check and is refused.
            area.in = first.GetTicks();
            area.out = last.GetTicks();
        },
        in, out);
}

}  // namespace LT::SequenceActions
