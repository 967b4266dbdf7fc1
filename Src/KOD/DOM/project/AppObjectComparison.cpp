#include "DOM/project/AppObject.h"

#include "DOM/project/MasterClipObject.h"
#include "DOM/project/ProjectItemObject.h"
#include "lt/MediaComparison.h"
#include "nql/ImportFiles.h"

namespace KVR::DOM {

namespace {

struct ClipPair {
    MK::IMasterClipRef first;
    MK::IMasterClipRef second;
};

// Imports both files and finds their clips among the project's items: for each path the last
// item in index order whose clip has exactly that path. Empty clips when the count is 0, the
// import fails or a path has no item (also when both paths are the same: each match is taken
// as the first). A comparison that fails adds nothing: when the import would not take both
// files, neither is imported.
ClipPair ImportedClips(
    ProjectObject& project, UTF16String const& firstPath, UTF16String const& secondPath, unsigned int count)
{
    std::vector<UTF16String> const paths {firstPath, secondPath};
    if (count == 0 || !NQL::CanImportFiles(paths) || !project.ImportFiles(paths))
        return {};
    ClipPair clips;
    for (unsigned int index = 0; index < project.GetNumItems(); ++index) {
        ObjectPtr const item = project.GetItemAt(index);
        ObjectPtr const clipObject = static_cast<ProjectItemObject const&>(*item).GetClip();
        auto const* clip = static_cast<MasterClipObject const*>(clipObject.get());
        if (!clip)
            continue;
        UTF16String const path = clip->GetFilePath();
        if (path == firstPath)
            clips.first = clip->GetBaseObject();
        else if (path == secondPath)
            clips.second = clip->GetBaseObject();
    }
    if (!clips.first || !clips.second)
        return {};
    return clips;
}

}  // namespace

bool AppObject::CompareTwoFiles(UTF16String const& firstPath, UTF16String const& secondPath, double compareParam1,
    double compareParam2, unsigned int count)
{
    auto* const project = static_cast<ProjectObject*>(GetProject().get());
    ClipPair const clips = ImportedClips(*project, firstPath, secondPath, count);
    return clips.first && LT::LTCompareTwoMedia(clips.first, clips.second, compareParam1, compareParam2, count);
}

bool AppObject::CompareTwoFilesAtPoints(UTF16String const& firstPath, UTF16String const& secondPath,
    std::vector<unsigned int> const& points, unsigned int count)
{
    auto* const project = static_cast<ProjectObject*>(GetProject().get());
    ClipPair const clips = ImportedClips(*project, firstPath, secondPath, count);
    return clips.first && LT::LTCompareTwoMediaAtPoints(clips.first, clips.second, points, count);
}

}  // namespace KVR::DOM
