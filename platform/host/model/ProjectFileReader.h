#pragma once

#include <map>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "model/ProjectState.h"

namespace host::model {

class HostModel;

// Reads one project document into a project with new entry ids, naming the place of the first
// thing that is wrong (ProjectFileError). Host-wide sections (modules, catalogue, analysis
// filters) are kept apart for the caller to install.
class ProjectFileReader {
public:
    using Json = nlohmann::ordered_json;

    ProjectFileReader(HostModel& model, std::string path);

    ProjectState Read(Json const& document);

    std::optional<InstalledModules> const& Modules() const { return mModules; }
    std::optional<MediaCatalogue> const& Catalogue() const { return mCatalogue; }
    std::optional<AnalysisPlugins> const& Analysis() const { return mAnalysis; }

private:
    void ReadClip(Json const& clip, std::string const& where);
    void ReadSequence(Json const& json, std::string const& where);
    EntryId ReadTrack(Json const& json, std::string const& where, EntryId sequence, MediaKind media);
    EntryId ReadItem(Json const& json, std::string const& where, EntryId track, MediaKind media);
    EntryId ReadComponent(Json const& json, std::string const& where, EntryId owner);
    EntryId ReadProjectItem(Json const& json, std::string const& where);
    void ReadBins(Json const& document);
    void ReadCatalogue(Json const& json);
    EffectModule ReadModule(Json const& json, std::string const& where);
    EntryId NewBin(kelcore::UTF16String const& name);

    HostModel& mModel;
    ProjectState mState;
    std::map<std::string, EntryId> mClipsByKey;
    std::optional<InstalledModules> mModules;
    std::optional<MediaCatalogue> mCatalogue;
    std::optional<AnalysisPlugins> mAnalysis;
};

}  // namespace host::model
