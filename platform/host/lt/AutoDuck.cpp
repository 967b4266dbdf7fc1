/*
 * Reads and writes the auto-duck setting kept on a track of the host model. Both directions first
 * make sure that the track belongs to the given sequence; the getter reads the model directly,
 * while the setter does its check inside the edit, on the state it is about to change.
 */
#include "mk/ISequence.h"
#include "lt/AutoDuck.h"

#include <string>

#include "base/HostLog.h"
#include "mk/IClipTrack.h"
#include "mk/views/Views.h"
#include "model/Describe.h"
#include "model/HostModel.h"

namespace LT {

using host::model::HostModel;

AutoDuckCriteria GetClipTrackAutoDuckCriteria(MK::ISequenceRef const& sequence, MK::IClipTrackRef const& track)
{
    host::model::Track const* const found = HostModel::Instance().FindTrack(host::views::EntryOf(track));
    if (!found || found->sequence != host::views::EntryOf(sequence))
        return kAutoDuckCriteria_Unknown;
    // The stored number is cast without a range check, so a value outside the named enumerators
    // comes back unchanged.
    return static_cast<AutoDuckCriteria>(found->autoDuckCriteria);
}

void SetClipTrackAutoDuckCriteria(
    MK::ISequenceRef const& sequence, MK::IClipTrackRef const& track, AutoDuckCriteria criteria)
{
    HostModel& model = HostModel::Instance();
    host::model::EntryId const trackEntry = host::views::EntryOf(track);
    host::model::EntryId const sequenceEntry = host::views::EntryOf(sequence);
    host::HostLog::Instance().Record("LT::SetClipTrackAutoDuckCriteria",
        {host::model::Describe(model.Project(), sequenceEntry), host::model::Describe(model.Project(), trackEntry),
            std::to_string(criteria)});
    model.Edit([&](host::model::ProjectState& state) {
        auto const found = state.tracks.find(trackEntry);
        if (found == state.tracks.end() || found->second.sequence != sequenceEntry)
            return false;
        // Storing the value already there, say 2 over 2, returns false to tell Edit that nothing
        // changed.
        if (found->second.autoDuckCriteria == criteria)
            return false;
        found->second.autoDuckCriteria = criteria;
        return true;
    });
}

}  // namespace LT
