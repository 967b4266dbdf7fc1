/*
 * Answers which role a track has and moves a sequence's playhead. Both start by turning the
 * interface reference into a model entry with EntryOf and looking that entry up in HostModel. An
 * entry that is not found gives false for the role questions and no move for the playhead.
 */
#include "lt/SequenceActions.h"

#include <string>

#include "base/HostLog.h"
#include "mk/IClipTrack.h"
#include "mk/ISequence.h"
#include "mk/views/Views.h"
#include "model/Describe.h"
#include "model/HostModel.h"
#include "model/TimelineEdits.h"

namespace LT::SequenceActions {
namespace {

using host::model::HostModel;

// Compares the role stored in the model, so a track's name or position plays no part.
bool HasRole(MK::IClipTrackRef const& track, host::model::TrackRole role)
{
    host::model::Track const* const found = HostModel::Instance().FindTrack(host::views::EntryOf(track));
    return found && found->role == role;
}

}  // namespace

bool IsNarrationTrack(MK::IClipTrackRef track)
{
    return HasRole(track, host::model::TrackRole::kNarration);
}

bool IsBackgroundTrack(MK::IClipTrackRef track)
{
    return HasRole(track, host::model::TrackRole::kSoundtrack);
}

void SetSequencePlayerPosition(MK::ISequenceRef sequence, kelmediatypes::TickTime const& position)
{
    HostModel& model = HostModel::Instance();
    host::model::EntryId const entry = host::views::EntryOf(sequence);
    // Recorded before the range test, so a call with a negative time is logged although it moves
    // nothing.
    host::HostLog::Instance().Record("LT::SequenceActions::SetSequencePlayerPosition",
        {host::model::Describe(model.Project(), entry), std::to_string(position.GetTicks())});
    // The playhead stays on the timeline: a time before its start leaves it where it is, one
    // past its end puts it at the end.
    if (position < kelmediatypes::kTime_Zero)
        return;
    // Adjust rather than Edit, because moving the playhead is not an undo step.
    model.Adjust([&](host::model::ProjectState& state) {
        auto const found = state.sequences.find(entry);
        // PlayheadAt gets the state as well as the sequence and turns the requested ticks into the
        // position that is stored.
        if (found != state.sequences.end())
            found->second.playerPosition = host::model::PlayheadAt(state, found->second, position.GetTicks());
    });
}

}  // namespace LT::SequenceActions
