/*
 * Reads and changes the preview preset fields in a sequence's model entry, going through
 * sequenceedit for lookup, log and undo. The getters fall back to an empty path or 0 when the
 * entry is not found.
 */
#include "lt/SequencePreviewPresets.h"

#include "kelcore/utility/StringConversion.h"
#include "lt/SequenceEdit.h"

namespace LT::SequencePreviewPresets {

kelcore::UTF16String GetPreviewRenderingPresetPath(MK::ISequenceRef sequence)
{
    host::model::Sequence const* const found = sequenceedit::Find(sequence);
    return found ? found->settings.previewPresetPath : kelcore::UTF16String();
}

bool SetPreviewRenderingPresetPath(MK::ISequenceRef sequence, kelcore::UTF16String const& path, bool undoable)
{
    sequenceedit::Record("LT::SequencePreviewPresets::SetPreviewRenderingPresetPath",
        {sequenceedit::Name(sequence), kelcore::utility::UTF16toStdString(path), undoable ? "true" : "false"});
    sequenceedit::Apply(sequence, undoable, [&](host::model::ProjectState&, host::model::Sequence& target) {
        bool const changed = target.settings.previewPresetPath != path;
        target.settings.previewPresetPath = path;
        return changed;
    });
    // The answer is whether the sequence exists, not what Apply returned, because Apply also gives
    // false when the path was already the same, and that still counts as success here.
    return sequenceedit::Find(sequence) != nullptr;
}

std::uint32_t GetPreviewRenderingPresetCodec(MK::ISequenceRef sequence)
{
    host::model::Sequence const* const found = sequenceedit::Find(sequence);
    return found ? found->settings.previewPresetCodec : 0;
}

}  // namespace LT::SequencePreviewPresets
