// The project's size on disk and the host's project archiver.
#include "DOM/ScriptFilePath.h"
#include "DOM/project/AutomationResult.h"
#include "DOM/project/ProjectObject.h"
#include "DOM/project/RepositoryRecord.h"
#include "lt/Project.h"
#include "mk/IProject.h"
#include "lt/ProjectArchive.h"
#include "lt/ScriptActions/ProjectManagerDialogParams.h"
#include "lt/ScriptActions/TypeKeys.h"
#include "tvn/Commander.h"
#include "yrl/PathUtils.h"

namespace KVR::DOM {
namespace {

char16_t const kArchiveFolderNotValid[] = u"The archive folder is not valid.";

}  // namespace

std::uint64_t ProjectObject::SizeOnDisk() const
{
    LT::Project const project(LT::GetProject());
    std::uint64_t size = 0;
    kelcore::Result const result = project.SizeOnDisk(true, true, true, true, true, true, nullptr, size);
    return result < kelcore::kSuccess ? 0 : size;
}

UTF16String ProjectObject::GetArchivedProjectSize()
{
    return mArchivedSize;
}

// The path with every unit the script gave: the host refuses one with a NUL, which the string
// converter would cut at and so name another folder.
ObjectPtr ProjectObject::CallProjectArchiver(KVR::Engine::WholeText const& wholePath, bool flag)
{
    UTF16String const& path = wholePath.text;
    // A relative folder would be made wherever the host happens to run.
    if (!IsScriptFolderPath(path))
        return KeepResult(false, kArchiveFolderNotValid);
    ResetAutomationResult();
    kelcore::classref::InterfaceRef<LT::ScriptActions::ProjectManagerDialogParams> const params(
        new LT::ScriptActions::ProjectManagerDialogParams);
    params->SetArchivePath(YRL::PathUtils::ToNormalizedPath(path));
    params->SetArchiveOption(flag);
    {
        RepositoryRecord const record(
            LT::ScriptActions::typeProjectManagerDialogParams, LT::ScriptActions::AutomationDataRef(params.Get()));
        NQL::ProjectManager::DoProjectManager(TVN::Commander::GetTarget(), LT::GetProject());
        mArchivedSize = params->GetArchivedSize();
    }
    AutomationGlobalResult const result = GetAutomationResult();
    return KeepResult(result.ok, result.message);
}

}  // namespace KVR::DOM
