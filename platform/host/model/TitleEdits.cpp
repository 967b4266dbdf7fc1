/*
 * Stores a title's text and properties in one media of a master clip, returning whether that media
 * can hold a title, while the edit's own result tells the model whether anything changed.
 */
#include "model/TitleEdits.h"

#include <utility>

namespace host::model {

bool StoreTitle(HostModel& model, EntryId clip, std::size_t media, kelcore::UTF16String const& text,
    TitleProperties const& properties)
{
    bool hasTitle = false;
    model.Edit([&](ProjectState& state) {
        // Looked at unchanged first, so that a store that changes nothing touches no entry.
        auto const& clips = std::as_const(state.masterClips);
        auto const found = clips.find(clip);
        // A missing clip, an index past the last media and a media without a titler all give
        // false.
        if (found == clips.end() || media >= found->second.media.size() || !found->second.media[media].titler)
            return false;
        hasTitle = true;
        Media const& stored = found->second.media[media];
        if (stored.titleText == text && stored.titleProperties == properties)
            return false;
        Media& entry = state.masterClips.at(clip).media[media];
        entry.titleText = text;
        entry.titleProperties = properties;
        return true;
    });
    return hasTitle;
}

}  // namespace host::model
