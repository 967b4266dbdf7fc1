/*
 * Builds a readable path for an entry from its id. Describe probes the tables of the state in
 * turn, and the first one that holds the id decides the form of the text. Tracks and items climb
 * to their parents through TrackPath and ItemPath, which leave out a parent that cannot be found.
 */
#include "model/Describe.h"

#include "kelcore/utility/StringConversion.h"

namespace host::model {
namespace {

using kelcore::utility::UTF16toStdString;

std::string TrackPath(ProjectState const& state, Track const& track)
{
    auto const sequence = state.sequences.find(track.sequence);
    std::string const name = UTF16toStdString(track.name);
    return sequence == state.sequences.end() ? name : UTF16toStdString(sequence->second.name) + "/" + name;
}

std::string ItemPath(ProjectState const& state, TrackItem const& item)
{
    auto const track = state.tracks.find(item.track);
    // An item whose track is gone starts at its own name: "Clip@48" instead of "Sequence 01/Video
    // 1/Clip@48".
    std::string path = track == state.tracks.end() ? std::string() : TrackPath(state, track->second) + "/";
    path += item.childClip ? UTF16toStdString(item.childClip->name) : "item";
    return path + "@" + std::to_string(item.start);
}

}  // namespace

std::string Describe(ProjectState const* state, EntryId entry)
{
    if (!state || entry == kNoEntry)
        return "(none)";
    if (auto const found = state->sequences.find(entry); found != state->sequences.end())
        return UTF16toStdString(found->second.name);
    if (auto const found = state->tracks.find(entry); found != state->tracks.end())
        return TrackPath(*state, found->second);
    if (auto const found = state->items.find(entry); found != state->items.end())
        return ItemPath(*state, found->second);
    if (auto const found = state->components.find(entry); found != state->components.end()) {
        // The owner's path comes from a further call, so a component whose owner was removed reads
        // "(removed)/#Blur".
        std::string const owner = Describe(state, found->second.owner);
        return owner + "/#" + UTF16toStdString(found->second.displayName);
    }
    if (auto const found = state->masterClips.find(entry); found != state->masterClips.end())
        return UTF16toStdString(found->second.name);
    if (state->project.id == entry)
        return UTF16toStdString(state->project.name);
    return "(removed)";
}

}  // namespace host::model
