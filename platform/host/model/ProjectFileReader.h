#pragma once

#include <cstddef>
#include <string_view>
#include <unordered_map>
#include <optional>
#include <string>
#include <vector>

#include <simdjson.h>

#include "model/ProjectState.h"
#include "model/TitleTemplate.h"

namespace host::model {

class HostModel;

// Reads one project document into a project with new entry ids, naming the place of the first
// thing that is wrong (ProjectFileError): a value of the wrong type, a number out of range, a
// missing field, a reference to nothing, a track whose items overlap, bins nested too deep.
// Host-wide sections (modules, catalogue, analysis filters) are kept apart for the caller to
// install.
class ProjectFileReader {
public:
    // A value of the parsed document: a small reference into the parser's tape, valid while the
    // parser lives. Members are found by a scan of their object; objects here are small.
    using Json = simdjson::dom::element;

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
        Place(Place const& parent, std::string_view name) : mParent(&parent), mName(name), mNamed(true) {}

        std::string Text() const;

    private:
        void Render(std::string& text) const;

        Place const* mParent = nullptr;
        char const* mKey = nullptr;
        std::string_view mName;
        std::size_t mIndex = 0;
        bool mIndexed = false;
        bool mNamed = false;
    };

    ProjectFileReader(HostModel& model, std::string path);

    ProjectState Read(Json document);
    // A title template document (TitleTemplate says what it holds).
    static TitleTemplate ReadTitleTemplate(Json document);

    std::optional<InstalledModules> const& Modules() const { return mModules; }
    std::optional<MediaCatalogue> const& Catalogue() const { return mCatalogue; }
    std::optional<AnalysisPlugins> const& Analysis() const { return mAnalysis; }

private:
    void ReadClip(Json clip, Place const& where);
    void ReadSequence(Json json, Place const& where);
    EntryId ReadTrack(Json json, Place const& where, EntryId sequence, MediaKind media);
    EntryId ReadItem(Json json, Place const& where, EntryId track, MediaKind media);
    EntryId ReadComponent(Json json, Place const& where, EntryId owner);
    EntryId ReadProjectItem(Json json, Place const& where, std::size_t depth);
    void ReadSmartTrimSections(Json json, Place const& where, TrackItem& item);
    void ReadTrackedObjects(Json json, Place const& where, TrackItem& item);
    void ReadSelection(Json json, Place const& where, Sequence& sequence);
    void ReadLinks(Json json, Place const& where, Sequence const& sequence);
    // The clip of the sequence that entry names by its track's key and its item's key.
    EntryId LinkedClip(Json entry, Place const& where, Sequence const& sequence, MediaKind media);
    void ReadBins(Json document);
    void ReadCatalogue(Json json, Place const& where);
    EffectModule ReadModule(Json json, Place const& where);
    EntryId NewBin(kelcore::UTF16String const& name);

    HostModel& mModel;
    ProjectState mState;
    std::unordered_map<std::string, EntryId> mClipsByKey;
    std::unordered_map<EntryId, std::vector<EntryId>> mItemsInFileOrder;  // of each track
    std::vector<EntryId> mSequenceClips;  // the master clip of each sequence, by the sequence's index
    std::optional<InstalledModules> mModules;
    std::optional<MediaCatalogue> mCatalogue;
    std::optional<AnalysisPlugins> mAnalysis;
};

}  // namespace host::model
