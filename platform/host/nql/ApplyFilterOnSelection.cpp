/*
 * Adds an effect to selected clips through the host model. ApplyFilterOnSelection turns the
 * references into entry ids, logs the call, checks the module against the media type, and then
 * makes one model edit that gives each clip its own component. The auto-fix query just logs and
 * answers no.
 */
#include "nql/ApplyFilterOnSelection.h"

#include <string>
#include <utility>

#include "base/HostLog.h"
#include "kelcore/utility/StringConversion.h"
#include "lt/EditSupport.h"
#include "mk/IMasterClip.h"
#include "mk/ISequence.h"
#include "mk/ITrackItem.h"
#include "mk/views/SelectionViews.h"
#include "mk/views/Views.h"
#include "model/MediaTypes.h"

namespace NQL {

using host::model::EntryId;
using host::model::HostModel;
using host::model::ModuleKind;

bool ApplyFilterOnSelection(MK::ISequenceRef const& sequence, MK::ITrackItemSelectionRef const& selection,
    NR::IFilterModuleRef const& module, kelcore::utility::Guid const& mediaType)
{
    HostModel& model = HostModel::Instance();
    EntryId const sequenceEntry = host::views::EntryOf(sequence);
    std::vector<EntryId> const items = host::views::EntriesOf(selection);
    host::model::EffectModule const* const effect = model.FindModule(host::views::EntryOf(module));
    // Logged before the checks, so refused calls are recorded too; a media type other than video
    // shows as Audio.
    host::HostLog::Instance().Record("NQL::ApplyFilterOnSelection",
        {LT::edit::DescribeEntry(sequenceEntry), LT::edit::DescribeItems(items),
            effect ? kelcore::utility::UTF16toStdString(effect->name) : std::string("(none)"),
            mediaType == host::model::kVideoMediaType ? "Video" : "Audio"});
    ModuleKind const wanted
        = mediaType == host::model::kVideoMediaType ? ModuleKind::kVideoFilter : ModuleKind::kAudioFilter;
    // wanted falls back to the audio kind for an unknown media type, so the type itself is checked
    // as well.
    if (!effect || effect->kind != wanted
        || (mediaType != host::model::kVideoMediaType && mediaType != host::model::kAudioMediaType))
        return false;
    return model.Edit([&](host::model::ProjectState& state) {
        if (!LT::edit::AreClipsOf(std::as_const(state), items, sequenceEntry))
            return false;
        // A mismatch can turn up after earlier clips already got their component; returning false
        // has Edit drop the whole change.
        for (EntryId id : items) {
            if (std::as_const(state).items.at(id).mediaType != mediaType)
                return false;
            host::model::Component component = host::model::ComponentFromModule(model, *effect, id);
            state.items.at(id).components.push_back(component.id);
            state.components.emplace(component.id, component);
        }
        return true;
    });
}

bool AutoFixUtils::IsAutoFixRequired(MK::ISequenceRef const& sequence, MK::ITrackItemSelectionRef const& selection)
{
    // A null selection is logged as no entry.
    EntryId const clip = selection ? host::views::EntryOf(selection->GetMasterClip()) : host::model::kNoEntry;
    host::HostLog::Instance().Record("NQL::AutoFixUtils::IsAutoFixRequired",
        {LT::edit::DescribeEntry(host::views::EntryOf(sequence)), LT::edit::DescribeEntry(clip)});
    return false;
}

}  // namespace NQL
