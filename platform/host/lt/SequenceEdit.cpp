/*
 * Shared helpers that let sequence actions find, describe and change a sequence through its
 * interface reference and log their calls. Apply is the path for writes: it checks that the
 * sequence exists, then runs the change through Edit or Adjust.
 */
#include "lt/SequenceEdit.h"

#include "base/HostLog.h"
#include "mk/ISequence.h"
#include "mk/views/Views.h"
#include "model/Describe.h"

namespace LT::sequenceedit {

using host::model::HostModel;

std::string Name(MK::ISequenceRef const& sequence)
{
    return host::model::Describe(HostModel::Instance().Project(), host::views::EntryOf(sequence));
}

void Record(char const* call, std::vector<std::string> args)
{
    host::HostLog::Instance().Record(call, std::move(args));
}

// False means either that the sequence was not found or that change reported nothing changed;
// callers that must tell these apart use Find.
bool Apply(MK::ISequenceRef const& sequence, bool undoable,
    std::function<bool(host::model::ProjectState&, host::model::Sequence&)> const& change)
{
    host::model::EntryId const entry = host::views::EntryOf(sequence);
    HostModel& model = HostModel::Instance();
    if (!model.FindSequence(entry))
        return false;
    // Looks the sequence up again in the state being changed; the check above ensures that at()
    // finds it.
    auto const run = [&](host::model::ProjectState& state) { return change(state, state.sequences.at(entry)); };
    if (undoable)
        return model.Edit(run);
    bool changed = false;
    // The function given to Adjust returns nothing, so the result is carried out through the
    // captured variable.
    model.Adjust([&](host::model::ProjectState& state) { changed = run(state); });
    return changed;
}

host::model::Sequence const* Find(MK::ISequenceRef const& sequence)
{
    return HostModel::Instance().FindSequence(host::views::EntryOf(sequence));
}

}  // namespace LT::sequenceedit
