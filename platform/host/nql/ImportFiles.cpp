/*
 * Turns file paths into master clips and project items in the root bin. NQLImportFiles first
 * builds a clip for each importable path outside the edit, then adds them all in one model edit.
 * CanImportFiles applies the same test to each path without changing the model.
 */
#include "nql/ImportFiles.h"

#include <filesystem>
#include <string>
#include <system_error>
#include <unordered_set>
#include <utility>

#include "base/HostLog.h"
#include "kelcore/utility/StringConversion.h"
#include "model/HostModel.h"
#include "model/MediaDefaults.h"

namespace NQL {
namespace {

using host::model::HostModel;

bool IsImportable(std::string const& path)
{
    std::error_code error;
    // The overload with an error code is used so that an unreadable or missing path counts as not
    // importable instead of throwing.
    return !path.empty() && std::filesystem::is_regular_file(path, error) && host::model::IsImportableMediaPath(path);
}

// A project from a file may use any key, also one an import would make up from an id.
std::string UnusedKey(std::string const& wanted, std::unordered_set<std::string> const& used)
{
    // If "import-7" is taken, "import-7-2" is tried, then "import-7-3", until one is free.
    std::string key = wanted;
    for (unsigned suffix = 2; used.count(key) != 0; ++suffix)
        key = wanted + "-" + std::to_string(suffix);
    return key;
}

}  // namespace

bool CanImportFiles(std::vector<kelcore::UTF16String> const& paths)
{
    for (kelcore::UTF16String const& path : paths)
        if (!IsImportable(kelcore::utility::UTF16toStdString(path)))
            return false;
    // An empty list passes the loop above, so it is refused here.
    return !paths.empty();
}

bool NQLImportFiles(std::vector<kelcore::UTF16String> const& paths, bool flag)
{
    HostModel& model = HostModel::Instance();
    std::vector<std::string> files;
    for (kelcore::UTF16String const& path : paths)
        files.push_back(kelcore::utility::UTF16toStdString(path));
    std::vector<std::string> logged = files;
    logged.push_back(flag ? "true" : "false");
    host::HostLog::Instance().Record("NQL::NQLImportFiles", logged);

    // Starts false for an empty list and turns false at the first refused path, while the loop
    // goes on with the rest.
    bool all = !files.empty();
    std::vector<host::model::MasterClip> clips;
    for (std::string const& file : files) {
        if (!IsImportable(file)) {
            all = false;
            continue;
        }
        host::model::MasterClip clip;
        clip.id = model.NewId();
        clip.name = kelcore::utility::UTF8to16(std::filesystem::path(file).filename().string());
        host::model::Media media;
        media.path = file;
        clip.media.push_back(std::move(media));
        host::model::ApplyMediaDefaults(clip);
        clips.push_back(std::move(clip));
    }
    // With nothing to add, the model is not edited at all.
    if (clips.empty())
        return false;
    bool const imported = model.Edit([&](host::model::ProjectState& state) {
        // The root bin is looked up before anything is added, so a project without one is left
        // unchanged by this edit.
        auto const root = state.projectItems.find(state.project.rootBin);
        if (root == state.projectItems.end())
            return false;
        std::unordered_set<std::string> used;
        for (auto const& entry : std::as_const(state).masterClips)
            used.insert(entry.second.key);
        for (host::model::MasterClip& clip : clips) {
            clip.key = UnusedKey("import-" + std::to_string(clip.id), used);
            // Each new key counts as used at once, so that later clips of the same import cannot
            // take it.
            used.insert(clip.key);
            // The item has an ID of its own and refers to the clip by the clip's ID; the bin lists
            // the item, the project lists the clip.
            host::model::ProjectItem item {model.NewId(), host::model::ProjectItemKind::kMedia, clip.name, clip.id, {}};
            state.masterClips[clip.id] = clip;
            state.project.masterClips.push_back(clip.id);
            state.projectItems[item.id] = item;
            root->second.children.push_back(item.id);
        }
        return true;
    });
    // False can therefore also mean that some of the files were imported and others refused.
    return imported && all;
}

}  // namespace NQL
