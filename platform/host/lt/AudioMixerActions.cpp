/*
 * Puts an audio filter into a track's component chain, either before the slot or in place of what
 * is there. The filter is resolved to a catalogue module and the request is logged. After a check
 * against the open project, a component is built and stored inside one HostModel edit. A track's
 * chain holds only component ids while the records sit in the state's components map, so each
 * change has to touch both.
 */
#include "lt/AudioMixerActions.h"

#include <string>

#include "base/HostLog.h"
#include "kelcore/utility/StringConversion.h"
#include "mk/IAudioTrack.h"
#include "mk/IProject.h"
#include "mk/views/Views.h"
#include "model/Describe.h"
#include "model/HostModel.h"

namespace LT::AudioMixerActions {

using host::model::HostModel;

bool SelectTrackAudioFilter(MK::IProjectRef const& project, MK::IAudioTrackRef const& track, std::int32_t slot,
    AR::IAudioFilterRef const& filter, bool replace)
{
    HostModel& model = HostModel::Instance();
    host::model::EntryId const trackEntry = host::views::EntryOf(track);
    // An empty filter leaves module null, as does an id the model cannot find; the log then shows
    // "(none)" and the check below refuses the call.
    host::model::EffectModule const* const module = filter ? model.FindModule(filter->GetModuleID()) : nullptr;
    host::HostLog::Instance().Record("LT::AudioMixerActions::SelectTrackAudioFilter",
        {host::model::Describe(model.Project(), trackEntry), std::to_string(slot),
            module ? kelcore::utility::UTF16toStdString(module->name) : "(none)", replace ? "replace" : "insert"});
    host::model::ProjectState const* const open = model.Project();
    if (!open || host::views::EntryOf(project) != open->project.id || !module || slot < 0)
        return false;
    host::model::Component const added = host::model::ComponentFromModule(model, *module, trackEntry);
    return model.Edit([&](host::model::ProjectState& state) {
        auto const found = state.tracks.find(trackEntry);
        if (found == state.tracks.end() || found->second.media != host::model::MediaKind::kAudio)
            return false;
        std::vector<host::model::EntryId>& chain = found->second.components;
        std::size_t const position = static_cast<std::size_t>(slot);
        // With three components, replace accepts slots 0 to 2, while insert also accepts 3, which
        // appends.
        if (replace ? position >= chain.size() : position > chain.size())
            return false;
        if (replace) {
            // The old record must go first, because the next line overwrites the only id here that
            // leads to it.
            state.components.erase(chain[position]);
            chain[position] = added.id;
        } else {
            chain.insert(chain.begin() + static_cast<std::ptrdiff_t>(position), added.id);
        }
        state.components[added.id] = added;
        return true;
    });
}

}  // namespace LT::AudioMixerActions
