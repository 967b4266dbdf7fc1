/*
 * Reads and writes the display formats in a sequence's settings and reads its editing mode. The
 * video and audio functions differ only in the settings field, the fallback and the recorded call
 * name they pass to FormatOf and SetFormat. Lookups and changes go through the sequenceedit
 * helpers, which deal with a sequence that is not in the model.
 */
#include <string>

#include "lt/SequenceActions.h"
#include "lt/SequenceEdit.h"

namespace LT::SequenceActions {
namespace {

using host::model::ProjectState;
using host::model::Sequence;
using kelmediatypes::TimeDisplay;

// The two display formats of a sequence's settings.
using FormatField = std::uint32_t host::model::SequenceSettings::*;

// The fallback is used only when the sequence is not found. A stored number is cast as it is, even
// if it matches no named format.
TimeDisplay FormatOf(MK::ISequenceRef const& sequence, FormatField field, TimeDisplay fallback)
{
    Sequence const* const found = sequenceedit::Find(sequence);
    return found ? static_cast<TimeDisplay>(found->settings.*field) : fallback;
}

bool SetFormat(char const* call, MK::ISequenceRef const& sequence, FormatField field, TimeDisplay format)
{
    sequenceedit::Record(call, {sequenceedit::Name(sequence), std::to_string(format)});
    // The true asks for an undoable edit. Apply's result is ignored because it is also false when
    // the format was already set.
    sequenceedit::Apply(sequence, true, [&](ProjectState&, Sequence& target) {
        // Compared before the assignment, which would otherwise hide the difference.
        bool const changed = target.settings.*field != format;
        target.settings.*field = format;
        return changed;
    });
    // Success means that the sequence exists: setting the format it already has answers true,
    // although the change above reported false.
    return sequenceedit::Find(sequence) != nullptr;
}

}  // namespace

TimeDisplay GetVideoTimeDisplayFormat(MK::ISequenceRef sequence)
{
    return FormatOf(sequence, &host::model::SequenceSettings::videoDisplayFormat, kelmediatypes::kTimeDisplay_Frames);
}

bool SetVideoTimeDisplayFormat(MK::ISequenceRef sequence, TimeDisplay format)
{
    return SetFormat("LT::SequenceActions::SetVideoTimeDisplayFormat", sequence,
        &host::model::SequenceSettings::videoDisplayFormat, format);
}

TimeDisplay GetAudioTimeDisplayFormat(MK::ISequenceRef sequence)
{
    return FormatOf(sequence, &host::model::SequenceSettings::audioDisplayFormat, kelmediatypes::kTimeDisplay_Samples);
}

bool SetAudioTimeDisplayFormat(MK::ISequenceRef sequence, TimeDisplay format)
{
    return SetFormat("LT::SequenceActions::SetAudioTimeDisplayFormat", sequence,
        &host::model::SequenceSettings::audioDisplayFormat, format);
}

bool HasEditingModeGUID(MK::ISequenceRef sequence)
{
    Sequence const* const found = sequenceedit::Find(sequence);
    return found && found->settings.editingMode.has_value();
}

kelcore::utility::Guid GetEditingModeGUID(MK::ISequenceRef sequence)
{
    Sequence const* const found = sequenceedit::Find(sequence);
    // A default Guid comes back both for a missing sequence and for one without a mode;
    // HasEditingModeGUID tells whether there is a mode to read.
    return found && found->settings.editingMode ? *found->settings.editingMode : kelcore::utility::Guid();
}

}  // namespace LT::SequenceActions
