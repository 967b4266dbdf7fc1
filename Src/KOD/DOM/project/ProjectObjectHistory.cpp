/*
 * Steps through the open project's undo history, lists it, and switches the UI's modes and views
 * by posting host commands. Without a project, Undo and Redo return false, while the two history
 * readers throw. Some switches post to whatever the command target is at that moment; the others
 * first broadcast to the workspace station so that the workspace manager becomes the target. That
 * target is shared by the application and is not put back afterwards.
 */
#include "DOM/HostCommands.h"
#include "DOM/project/ProjectObject.h"

#include <cstdint>

#include "kelcore/messaging/Station.h"
#include "lt/ProjectFiles.h"
#include "lt/Project.h"
#include "mk/IProject.h"
#include "lt/PropertyKeys.h"
#include "mk/IExecutor.h"
#include "mk/IProperties.h"
#include "qpv/Stations.h"
#include "tvn/AutomationMessages.h"
#include "tvn/Commander.h"

namespace KVR::DOM {

namespace {

constexpr std::int32_t kHoardexViewCommand = 12212;
constexpr std::int32_t kProjectViewCommand = 13200;
constexpr std::int32_t kQuickModeCommand = 1906;
constexpr std::int32_t kExpertModeCommand = 1907;
constexpr std::int32_t kVideoStoryModeCommand = TVN::FourCharCode("VsTy");

// Workspace commands go to the workspace manager, which the message makes the target.
bool PostToWorkspace(std::int32_t command)
{
    // The broadcast has to come first: posted before it, the command would go to the previous
    // target.
    kelcore::messaging::BroadcastMessage(QPV::kStation_Workspace, TVN::AutomationSetTargetWorkspaceManager());
    return PostToCommandTarget(command);
}

// Without an open project the executor is empty, and using it throws.
MK::IExecutorRef OpenExecutor()
{
    return MK::ExecutorOf(LT::GetProject());
}

}  // namespace

// Nothing to undo is no failure; no open project is.
bool ProjectObject::Undo()
{
    MK::IProjectRef const project = LT::GetProject();
    if (!project)
        return false;
    LT::Undo(project);
    return true;
}

bool ProjectObject::Redo()
{
    MK::IProjectRef const project = LT::GetProject();
    if (!project)
        return false;
    LT::Redo(project);
    return true;
}

std::vector<UTF16String> ProjectObject::UndoStack() const
{
    std::vector<MK::IPropertiesRef> const entries = OpenExecutor()->GetUndoStack()->GetEntries();
    std::vector<UTF16String> texts;
    texts.reserve(entries.size());
    for (MK::IPropertiesRef const& entry : entries) {
        entry->Synchronize();
        // Declared inside the loop so that an entry whose description is not written adds an empty
        // text, not the previous entry's. The result keeps one text per entry, in stack order:
        // three entries always give three texts.
        UTF16String text;
        MK::PropertyKeyValue::GetValue(*entry, LT::kPropertyKey_TextDescription, text);
        texts.push_back(text);
    }
    return texts;
}

unsigned int ProjectObject::CurrentUndoStackIndex() const
{
    return OpenExecutor()->GetCurrentUndoIndex();
}

bool ProjectObject::SwitchToSceneMode()
{
    return PostToCommandTarget(kSceneModeCommand);
}

bool ProjectObject::SwitchToTrackMode()
{
    return PostToCommandTarget(kTrackModeCommand);
}

bool ProjectObject::SwitchToHoardexView()
{
    return PostToCommandTarget(kHoardexViewCommand);
}

bool ProjectObject::SwitchToProjectView()
{
    return PostToCommandTarget(kProjectViewCommand);
}

bool ProjectObject::SwitchToQuickMode()
{
    return PostToWorkspace(kQuickModeCommand);
}

bool ProjectObject::SwitchToExpertMode()
{
    return PostToWorkspace(kExpertModeCommand);
}

bool ProjectObject::SwitchToVideoStoryMode()
{
    // The story object is asked for only after the command is accepted, since GetVideoStory makes
    // it only when the host's gate allows. Its result is ignored here, so true can be returned
    // while the object is still null.
    bool const accepted = PostToWorkspace(kVideoStoryModeCommand);
    // The object exists from now on; the script reads it through "videoStory".
    if (accepted)
        GetVideoStory();
    return accepted;
}

bool ProjectObject::SwitchToEditWorkspace(LT::ScriptActions::EditViewID view)
{
    // Sent before the view is looked at, so a view that is neither titles nor clip art still moves
    // the command target, and then gets false.
    kelcore::messaging::BroadcastMessage(QPV::kStation_Workspace, TVN::AutomationSetTargetWorkspaceManager());
    if (view == LT::ScriptActions::kEditView_Titles)
        return PostToCommandTarget(kTitlesPanelCommand);
    if (view == LT::ScriptActions::kEditView_ClipArt)
        return PostToCommandTarget(kClipArtPanelCommand);
    return false;
}

}  // namespace KVR::DOM
