/*
 * Gives scripts the open project: its name and path, saving and importing, and the items, bins and
 * sequences of its root bin. Initialize has to succeed first, as it builds the tree of bins and
 * then registers the script members. Item queries pass to the root ProjectItemContainerObject,
 * which answers from its own lists, so a change in the host shows only after a refresh. Apart from
 * that, the object listens for context changes from construction to destruction and remembers the
 * current workspace and panel.
 */
#include "DOM/project/ProjectObject.h"

#include "DOM/MemberRows.h"
#include "DOM/project/AppContext.h"
#include "DOM/ObjectLists.h"
#include "DOM/ScriptFilePath.h"
#include "DOM/project/IndexOutOfBoundsException.h"
#include "kelcore/messaging/Station.h"
#include "lt/Project.h"
#include "mk/IProject.h"
#include "mk/IProjectItem.h"
#include "nql/ImportFiles.h"
#include "tvn/Application.h"
#include "tvn/DocumentManager.h"
#include "tvn/Stations.h"

namespace KVR::DOM {

namespace {

// The arguments the host's save operations take from the scripting layer.
constexpr std::int32_t kSaveMode = 0;
// SaveFile passes it twice, as the second and the third argument.
constexpr std::int32_t kSaveFlag = 1;
// The three flags are numbered in the order of the call, where the reference that receives the
// saved project stands between the first and the second.
constexpr std::int32_t kSaveAsFlag1 = 1;
constexpr std::int32_t kSaveAsFlag2 = 1;
constexpr std::int32_t kSaveAsFlag3 = 0;
// The import's flag.
constexpr bool kImportFlag = false;
// The root bin's first sequence is the project's.
constexpr unsigned int kProjectSequence = 0;

// Ties each script name to a method, and the two often differ: getVideoEffectByName calls
// GetVideoFilterByDisplayName. Scripts depend on the names on the left, so renaming a method must
// leave them alone. Where a row gives defaults, Required marks an argument without one:
// addTrackingObject needs x, y, width and height, and takes 1 for a frame left out.
MemberRow<ProjectObject> const kRows[] = {
    {u"name", Property<&ProjectObject::GetNameProperty>()},
    {u"path", Property<&ProjectObject::GetFullPath>()},
    {u"currentContext", Property<&ProjectObject::GetCurrentContext>()},
    {u"save", Method<&ProjectObject::SaveFile>()},
    {u"saveAs", Method<&ProjectObject::SaveFileAs>(), Parameters(u"path")},
    {u"importFiles", Method<&ProjectObject::ImportFiles>(), Parameters(u"paths")},
    {u"sequence", Property<&ProjectObject::GetActiveSequence>()},
    {u"videoStory", Property<&ProjectObject::GetVideoStory>()},
    {u"goalScreen", Property<&ProjectObject::GetGoalScreen>()},
    {u"getItemAt", Method<&ProjectObject::GetItemAt>(), Parameters(u"index")},
    {u"numItems", Property<&ProjectObject::GetNumItems>()},
    {u"getBinAt", Method<&ProjectObject::GetBinAt>(), Parameters(u"index")},
    {u"numBins", Property<&ProjectObject::GetNumBins>()},
    {u"getSequenceItemAt", Method<&ProjectObject::GetSequenceItemAt>(), Parameters(u"index")},
    {u"numSequenceItems", Property<&ProjectObject::GetNumSequenceItems>()},
    {u"getVideoEffectByName", Method<&ProjectObject::GetVideoFilterByDisplayName>(), Parameters(u"name")},
    {u"getAudioEffectByName", Method<&ProjectObject::GetAudioFilterByDisplayName>(Required, 1),
        Parameters(u"name", u"channelType")},
    {u"sizeOnDisk", Method<&ProjectObject::SizeOnDisk>()},
    {u"getVideoTransitionByName", Method<&ProjectObject::GetVideoTransitionByDisplayName>(), Parameters(u"name")},
    {u"getAudioTransitionByName", Method<&ProjectObject::GetAudioTransitionByDisplayName>(), Parameters(u"name")},
    {u"getVideoEffectList", Method<&ProjectObject::GetVideoFilterList>()},
    {u"getAudioEffectList", Method<&ProjectObject::GetAudioFilterList>(1), Parameters(u"channelType")},
    {u"getVideoTransitionList", Method<&ProjectObject::GetVideoTransitionList>()},
    {u"getAudioTransitionList", Method<&ProjectObject::GetAudioTransitionList>()},
    {u"newBin", Method<&ProjectObject::CreateNewBin>(), Parameters(u"name")},
    {u"undo", Method<&ProjectObject::Undo>()},
    {u"redo", Method<&ProjectObject::Redo>()},
    {u"undoStack", Method<&ProjectObject::UndoStack>()},
    {u"undoStackIndex", Method<&ProjectObject::CurrentUndoStackIndex>()},
    {u"switchToSceneMode", Method<&ProjectObject::SwitchToSceneMode>()},
    {u"switchToTrackMode", Method<&ProjectObject::SwitchToTrackMode>()},
    {u"switchToHoardexView", Method<&ProjectObject::SwitchToHoardexView>()},
    {u"switchToProjectView", Method<&ProjectObject::SwitchToProjectView>()},
    {u"switchToQuickMode", Method<&ProjectObject::SwitchToQuickMode>()},
    {u"switchToExpertMode", Method<&ProjectObject::SwitchToExpertMode>()},
    {u"switchToVideoStoryMode", Method<&ProjectObject::SwitchToVideoStoryMode>()},
    {u"getPresetDescription", Method<&ProjectObject::GetPresetDescription>(), Parameters(u"name")},
    {u"addDefaultTitle", Method<&ProjectObject::AddDefaultTitle>()},
    {u"addDefaultRollTitle", Method<&ProjectObject::AddDefaultRollTitle>()},
    {u"addDefaultCrawlTitle", Method<&ProjectObject::AddDefaultCrawlTitle>()},
    {u"addTitleTemplate", Method<&ProjectObject::AddTitleTemplate>(), Parameters(u"path")},
    {u"getDVDTemplateList", Method<&ProjectObject::GetDVDTemplateList>()},
    {u"getClipArtsList", Method<&ProjectObject::GetClipArtsList>()},
    {u"getProjectSettings", Method<&ProjectObject::GetProjectSettings>()},
    {u"getArchivedProjectSize", Method<&ProjectObject::GetArchivedProjectSize>()},
    {u"callProjectArchiver", Method<&ProjectObject::CallProjectArchiver>(Required, true), Parameters(u"path", u"flag")},
    {u"startAutoObjectTracking", Method<&ProjectObject::StartAutoObjectTracking>()},
    {u"isObjectTracking", Method<&ProjectObject::IsObjectTracking>()},
    {u"addTrackingObject", Method<&ProjectObject::AddTrackingObject>(Required, Required, Required, Required, 1u),
        Parameters(u"x", u"y", u"width", u"height", u"frame")},
    {u"startManualObjectTracking", Method<&ProjectObject::StartManualObjectTracking>()},
    {u"isManualObjectTracking", Method<&ProjectObject::IsManualObjectTracking>()},
    {u"attachTitleTemplateToObject", Method<&ProjectObject::AttachTitleTemplateToObject>(),
        Parameters(u"name", u"frame", u"x", u"y")},
    {u"attachProjectItemToObject", Method<&ProjectObject::AttachProjectItemToObject>(),
        Parameters(u"item", u"frame", u"x", u"y")},
    {u"stopObjectTracking", Method<&ProjectObject::StopObjectTracking>()},
    {u"attachClipArtToObject", Method<&ProjectObject::AttachClipArtToObject>(),
        Parameters(u"name", u"frame", u"x", u"y")},
    {u"inTitleMode", Method<&ProjectObject::IsAppInTitlerMode>()},
    // A script may keep the titler object after the project let go of it.
    {u"activeTitler",
        PropertyWithResult<&ProjectObject::GetActiveTitler, &KVR::Engine::ValidateOut_TransferOwnership>()},
    {u"doneActiveTitler", Method<&ProjectObject::DoneActiveTitler>()},
    {u"runAutoAnalyzer", Method<&ProjectObject::RunAutoAnalyzer>(), Parameters(u"clips", u"filters")},
    {u"getEnabledAAFilters", Method<&ProjectObject::GetEnabledAAFilters>()},
    {u"getTagsForFilter", Method<&ProjectObject::GetTagsForFilter>(), Parameters(u"filter")},
    {u"isAARunning", Method<&ProjectObject::IsAARunning>()},
    {u"toggleSmartTrim", Method<&ProjectObject::ToggleSmartTrim>()},
    {u"isSmartTrimModeON", Method<&ProjectObject::GetSmartTrimMode>()},
    {u"getSmartTrimOptions", Method<&ProjectObject::GetSmartTrimOptions>()},
    {u"setSmartTrimOptions", Method<&ProjectObject::SetSmartTrimOptions>(),
        Parameters(u"quality", u"interest", u"mode")},
    {u"applySmartMix", Method<&ProjectObject::ApplySmartMix>()},
    {u"openSmartMixer", Method<&ProjectObject::OpenSmartMixerOptions>()},
    {u"switchToFullScreenView", Method<&ProjectObject::SwitchToFullScreenView>()},
    {u"switchToNormalView", Method<&ProjectObject::SwitchToNormalView>()},
    {u"playMovie", Method<&ProjectObject::PlayMovie>()},
    {u"pauseMovie", Method<&ProjectObject::PauseMovie>()},
    {u"movieStepForward", Method<&ProjectObject::MovieStepForward>()},
    {u"movieStepBackward", Method<&ProjectObject::MovieStepBackward>()},
    {u"isInFullScreenMode", Property<&ProjectObject::IsInFullScreenMode>()},
};

}  // namespace

ProjectObject::ProjectObject()
{
    // Listening starts here and not in Initialize, so context changes are followed even while
    // there is no project to bind.
    kelcore::messaging::AddListener(TVN::kStation_IPodContext, this);
}

ProjectObject::~ProjectObject()
{
    // The station was given a bare pointer to this object, so it is withdrawn before any member is
    // released.
    kelcore::messaging::RemoveListener(TVN::kStation_IPodContext, this);
    mActiveTitler.reset();
    mGoalScreen.reset();
    mLastResult.reset();
    mAudioTransitions.clear();
    mVideoTransitions.clear();
    mAudioEffects.clear();
    mVideoEffects.clear();
    // Releases the whole tree of bins, items and sequences, after the objects made for single
    // requests and before the host's settings.
    mRootContainer.reset();
    mProjectSettings.Reset();
}

// Returns false when the host has no open project. The object then has no script members and no
// root container: counts give 0 and the index getters throw.
bool ProjectObject::Initialize()
{
    MK::IProjectRef const project = LT::GetProject();
    if (!project)
        return false;
    mProjectSettings = project->GetSettings();
    // The tree is built before the rows are registered, so an exception while the bins are read
    // leaves no members that would work on a missing tree.
    SetRootContainer();
    RegisterRows(*this, kRows);
    return true;
}

// Needs an open project, which Initialize has checked. SetContainer reads the root bin and all
// bins below it at once, so the cost grows with the size of the project.
void ProjectObject::SetRootContainer()
{
    mRootContainer.reset(new ProjectItemContainerObject);
    MK::IProjectRef const project = LT::GetProject();
    mRootContainer->SetContainer(
        kelcore::classref::QueryInterfaceRef<MK::IProjectItemContainer>(project->GetRootItem()));
}

// Asked from the host on each call, so the name is not a copy that could go stale. The same holds
// for the path below, and both need an open project.
UTF16String ProjectObject::GetNameProperty() const
{
    return LT::GetProject()->GetName();
}

UTF16String ProjectObject::GetFullPath() const
{
    return LT::GetProject()->GetPath();
}

UTF16String ProjectObject::GetCurrentContext() const
{
    // Workspace A and panel B give A-B. Both parts come from the last context change handled by
    // OnAppContextChange.
    return mWorkspace + u"-" + mPanel;
}

bool ProjectObject::SaveFile()
{
    TVN::DocumentManager* const manager = TVN::DocumentManager::Instance();
    // Without a document manager the answer is false; otherwise it is what Save returns.
    return manager && manager->Save(kSaveMode, kSaveFlag, kSaveFlag);
}

// The path goes to the host as the caller gave it: the project's file becomes exactly that one.
bool ProjectObject::SaveFileAs(KVR::Engine::WholeText const& path)
{
    MK::IProjectRef const project = LT::GetProject();
    // The one rule for paths of members that write: a relative one would land wherever the
    // host happens to run, a folder's would make a hidden file in it.
    if (!project || !IsScriptFilePath(path.text))
        return false;
    // Receives the project that SaveAs hands back. It is not used further and is released on
    // return.
    MK::IProjectRef saved;
    kelcore::Result const result = project->SaveAs(path.text, kSaveAsFlag1, saved, kSaveAsFlag2, kSaveAsFlag3);
    // Codes below kSuccess are failures, so a success code above it still counts as saved.
    return result >= kelcore::kSuccess;
}

bool ProjectObject::ImportFiles(std::vector<UTF16String> const& paths)
{
    // With no paths or no root container the answer is false and the host is not asked to import.
    if (paths.empty() || !mRootContainer)
        return false;
    bool const imported = NQL::NQLImportFiles(paths, kImportFlag);
    // Runs whatever the import answered, so files that came in before a failure are listed as
    // well. It is a full refresh because a partial one would leave out new sequences. The lists
    // get new objects, so one a script took earlier is no longer the listed one.
    mRootContainer->RefreshItems(true);
    return imported;
}

// An object that was never bound has no bins: every index is out of range.
ProjectItemContainerObject& ProjectObject::RootContainer() const
{
    if (!mRootContainer)
        throw IndexOutOfBoundsException(kIndexOutOfBoundsText);
    return *mRootContainer;
}

ObjectPtr ProjectObject::GetActiveSequence() const
{
    // Looks only at the root bin's own sequences; those inside nested bins are not considered.
    return RootContainer().GetSequenceAt(kProjectSequence);
}

ObjectPtr ProjectObject::GetGoalScreen()
{
    // The object is made at the first request that finds the goal screen shown, and null is
    // returned until then. Once made, it is returned again without asking the application.
    if (!mGoalScreen && TVN::Application::Instance().IsGoalScreenShown())
        mGoalScreen.reset(new GoalScreenObject);
    return mGoalScreen;
}

ObjectPtr ProjectObject::GetItemAt(unsigned int index) const
{
    // RootContainer throws when the object was never bound, so this getter and the two below need
    // no null test of their own.
    return RootContainer().GetItemAt(index);
}

ObjectPtr ProjectObject::GetBinAt(unsigned int index) const
{
    return RootContainer().GetBinAt(index);
}

ObjectPtr ProjectObject::GetSequenceItemAt(unsigned int index) const
{
    return RootContainer().GetSequenceItemAt(index);
}

unsigned int ProjectObject::GetNumItems() const
{
    // Unlike the index getters, the counts give 0 without a root container, so a loop up to the
    // count does nothing. They still throw while the container's lists are incomplete.
    return mRootContainer ? mRootContainer->GetNumItems() : 0;
}

unsigned int ProjectObject::GetNumBins() const
{
    return mRootContainer ? mRootContainer->GetNumBins() : 0;
}

unsigned int ProjectObject::GetNumSequenceItems() const
{
    return mRootContainer ? mRootContainer->GetNumSequenceItems() : 0;
}

// Makes a new result for each operation and keeps a reference to it until the next one. Because
// the old object is replaced and not changed, a caller that still holds it keeps its status and
// text.
ObjectPtr ProjectObject::KeepResult(bool status, UTF16String const& text)
{
    mLastResult.reset(new ResultObject(status, text));
    return mLastResult;
}

bool ProjectObject::CreateNewBin(UTF16String const& name)
{
    // The container appends the new bin to its own list, so no refresh is needed here.
    return mRootContainer && mRootContainer->CreateNewBin(name);
}

void ProjectObject::ListenToMessage(kelcore::messaging::Message const& message)
{
    // The cast gives null for other kinds of message, and those are ignored.
    if (auto const* change = kelcore::messaging::MessageCast<TVN::IPodContextChangeMessage>(message))
        OnAppContextChange(change->mContext);
}

void ProjectObject::OnAppContextChange(TVN::IPodContextID context)
{
    // The current pair goes in along with the new context, so the next state can depend on the one
    // before it. Both parts are stored from one result and stay consistent with each other.
    AppContext const next = NextContext(context, AppContext {mWorkspace, mPanel});
    mWorkspace = next.workspace;
    mPanel = next.panel;
}

// A partial refresh: plain items and nested bins are rebuilt, while the root bin's sequence
// objects stay, so what scripts hold of them remains the listed object. A sequence new in the root
// bin is not picked up here. Does nothing before a root container exists.
void ProjectObject::RefreshProjectItems()
{
    if (mRootContainer)
        mRootContainer->RefreshItems(false);
}

void ProjectObject::RefreshSequenceTracks()
{
    // Sequence items and sequences are added in pairs, so a count above 0 means the sequence at
    // index 0 exists and the lookup below stays in range.
    if (!mRootContainer || mRootContainer->GetNumSequenceItems() == 0)
        return;
    // The container's sequence list holds nothing but SequenceObject, which is what makes the
    // static cast valid.
    auto* const sequence = static_cast<SequenceObject*>(mRootContainer->GetSequenceAt(kProjectSequence).get());
    // The pointer returned by the lookup is gone after that statement. This reference keeps the
    // sequence alive through both calls, even if the container's list is rebuilt meanwhile.
    boost::intrusive_ptr<SequenceObject> const held(sequence);
    // Tracks come before their items, so the second call works on the current set of tracks.
    held->RefreshTracks();
    held->RefreshAllTrackItems();
}

}  // namespace KVR::DOM
