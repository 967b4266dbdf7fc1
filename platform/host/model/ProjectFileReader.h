#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "model/ProjectState.h"

namespace host::model {

class HostModel;

// Reads one project document into a project with new entry ids, naming the place of the first
// thing that is wrong (ProjectFileError): a value of the wrong type, a number out of range, a
// missing field, a reference to nothing, a track whose items overlap, bins nested too deep.
// Host-wide sections (modules, catalogue, analysis filters) are kept apart for the caller to
// install.
class ProjectFileReader {
public:
    // Objects keep their members sorted by name (std::map): looking one up, and parsing an object
    // with many members, take logarithmic time (an ordered object would take linear time for each).
    using Json = nlohmann::json;

    // Where a value lies in the document: one link of a chain back to the document, kept in the
    // reader's calls and made into text ("sequences[0].videoTracks[1].items[2].end") only when an
    // error is reported, so that reading costs nothing for places.
    class Place {
    public:
        Place() = default;  // the document itself
        Place(Place const& parent, char const* key) : mParent(&parent), mKey(key) {}
        Place(Place const& parent, char const* key, std::size_t index)
            : mParent(&parent), mKey(key), mIndex(index), mIndexed(true)
        {
        }
        // A member whose name is the document's own (a catalogue entry): name must outlive the place.
        Place(Place const& parent, std::string const& name) : mParent(&parent), mName(&name) {}

        std::string Text() const;

    private:
        void Render(std::string& text) const;

        Place const* mParent = nullptr;
        char const* mKey = nullptr;
        std::string const* mName = nullptr;
        std::size_t mIndex = 0;
        bool mIndexed = false;
    };

    ProjectFileReader(HostModel& model, std::string path);

    ProjectState Read(Json const& document);

    std::optional<InstalledModules> const& Modules() const { return mModules; }
    std::optional<MediaCatalogue> const& Catalogue() const { return mCatalogue; }
    std::optional<AnalysisPlugins> const& Analysis() const { return mAnalysis; }

private:
    void ReadClip(Json const& clip, Place const& where);
    void ReadSequence(Json const& json, Place const& where);
    EntryId ReadTrack(Json const& json, Place const& where, EntryId sequence, MediaKind media);
    EntryId ReadItem(Json const& json, Place const& where, EntryId track, MediaKind media);
    EntryId ReadComponent(Json const& json, Place const& where, EntryId owner);
    EntryId ReadProjectItem(Json const& json, Place const& where, std::size_t depth);
    void ReadBins(Json const& document);
    void ReadCatalogue(Json const& json, Place const& where);
    EffectModule ReadModule(Json const& json, Place const& where);
    EntryId NewBin(kelcore::UTF16String const& name);

    HostModel& mModel;
    ProjectState mState;
    std::map<std::string, EntryId> mClipsByKey;
    std::vector<EntryId> mSequenceClips;  // the master clip of each sequence, by the sequence's index
    std::optional<InstalledModules> mModules;
    std::optional<MediaCatalogue> mCatalogue;
    std::optional<AnalysisPlugins> mAnalysis;
};

}  // namespace host::model
