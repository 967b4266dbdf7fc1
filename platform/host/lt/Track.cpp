/*
 * Wraps a track reference and looks up the model's track by its entry id on each check or rename,
 * so a track removed meanwhile is noticed. The length and character rules sit in IsNameValid
 * alone; SetName asks only that the track exists and the name differs.
 */
#include "mk/ISequence.h"
#include "lt/Track.h"

#include <algorithm>

#include "base/HostLog.h"
#include "kelcore/utility/StringConversion.h"
#include "mk/ITrack.h"
#include "mk/views/Views.h"
#include "model/Describe.h"
#include "model/HostModel.h"

namespace LT {

using host::model::HostModel;

Track::Track(MK::ITrackRef const& track) : mTrack(track) {}

kelcore::UTF16String Track::GetName() const
{
    return mTrack ? mTrack->GetName() : kelcore::UTF16String();
}

bool Track::IsNameValid(MK::ISequenceRef const& sequence, kelcore::UTF16String const& name) const
{
    host::model::Track const* const track = HostModel::Instance().FindTrack(host::views::EntryOf(mTrack));
    if (!track || track->sequence != host::views::EntryOf(sequence))
        return false;
    if (name.empty() || name.size() > kMaxNameLength)
        return false;
    // Works on single UTF-16 units: a tab (0x09) or DEL (0x7F) refuses the name, while surrogate
    // pairs pass.
    return std::none_of(name.begin(), name.end(), [](char16_t unit) { return unit < 0x20 || unit == 0x7F; });
}

void Track::SetName(kelcore::UTF16String const& name)
{
    HostModel& model = HostModel::Instance();
    host::model::EntryId const entry = host::views::EntryOf(mTrack);
    host::HostLog::Instance().Record("LT::Track::SetName",
        {host::model::Describe(model.Project(), entry), kelcore::utility::UTF16toStdString(name)});
    model.Edit([&](host::model::ProjectState& state) {
        auto const track = state.tracks.find(entry);
        // Setting the current name again reports no change.
        if (track == state.tracks.end() || track->second.name == name)
            return false;
        track->second.name = name;
        return true;
    });
}

}  // namespace LT
