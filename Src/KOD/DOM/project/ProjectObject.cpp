#include "DOM/project/ProjectObject.h"

#include "DOM/NotYetBuiltMember.h"
#include "DOM/project/AppContext.h"
#include "DOM/ObjectLists.h"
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

using kelcore::UTF16String;
using KVR::Engine::ScriptItem;
using KVR::Engine::ScriptObject;
using KVR::Engine::ValidateIn;
using KVR::Engine::ValidateOut;

namespace {

using ObjectPtr = boost::intrusive_ptr<ScriptObject>;

constexpr std::uint32_t kMethod = ScriptItem::kMethod;
constexpr std::uint32_t kProperty = ScriptItem::kReadOnlyProperty;

// The arguments the host's save operations take from the scripting layer.
constexpr std::int32_t kSaveMode = 0;
constexpr std::int32_t kSaveFlag = 1;
constexpr std::int32_t kSaveAsFlag1 = 1;
constexpr std::int32_t kSaveAsFlag2 = 1;
constexpr std::int32_t kSaveAsFlag3 = 0;
// The import's flag.
constexpr bool kImportFlag = false;
// The root bin's first sequence is the project's.
constexpr unsigned int kProjectSequence = 0;

NotYetBuiltRow const kLookupRows[] = {{u"getVideoEffectByName", kMethod}, {u"getAudioEffectByName", kMethod},
    {u"sizeOnDisk", kMethod}, {u"getVideoTransitionByName", kMethod}, {u"getAudioTransitionByName", kMethod},
    {u"getVideoEffectList", kMethod}, {u"getAudioEffectList", kMethod}, {u"getVideoTransitionList", kMethod},
    {u"getAudioTransitionList", kMethod}};
NotYetBuiltRow const kRowsAfterNewBin[]
    = {{u"undo", kMethod}, {u"redo", kMethod}, {u"undoStack", kMethod}, {u"undoStackIndex", kMethod},
        {u"switchToSceneMode", kMethod}, {u"switchToTrackMode", kMethod}, {u"switchToHoardexView", kMethod},
        {u"switchToProjectView", kMethod}, {u"switchToQuickMode", kMethod}, {u"switchToExpertMode", kMethod},
        {u"switchToVideoStoryMode", kMethod}, {u"getPresetDescription", kMethod}, {u"addDefaultTitle", kMethod},
        {u"addDefaultRollTitle", kMethod}, {u"addDefaultCrawlTitle", kMethod}, {u"addTitleTemplate", kMethod},
        {u"getDVDTemplateList", kMethod}, {u"getClipArtsList", kMethod}, {u"getProjectSettings", kMethod},
        {u"getArchivedProjectSize", kMethod}, {u"callProjectArchiver", kMethod}, {u"startAutoObjectTracking", kMethod},
        {u"isObjectTracking", kMethod}, {u"addTrackingObject", kMethod}, {u"startManualObjectTracking", kMethod},
        {u"isManualObjectTracking", kMethod}, {u"attachTitleTemplateToObject", kMethod},
        {u"attachProjectItemToObject", kMethod}, {u"stopObjectTracking", kMethod}, {u"attachClipArtToObject", kMethod},
        {u"inTitleMode", kMethod}, {u"activeTitler", kProperty}, {u"doneActiveTitler", kMethod},
        {u"runAutoAnalyzer", kMethod}, {u"getEnabledAAFilters", kMethod}, {u"getTagsForFilter", kMethod},
        {u"isAARunning", kMethod}, {u"toggleSmartTrim", kMethod}, {u"isSmartTrimModeON", kMethod},
        {u"getSmartTrimOptions", kMethod}, {u"setSmartTrimOptions", kMethod}, {u"applySmartMix", kMethod},
        {u"openSmartMixer", kMethod}, {u"switchToFullScreenView", kMethod}, {u"switchToNormalView", kMethod},
        {u"playMovie", kMethod}, {u"pauseMovie", kMethod}, {u"movieStepForward", kMethod},
        {u"movieStepBackward", kMethod}, {u"isInFullScreenMode", kProperty}};

}  // namespace

ProjectObject::ProjectObject()
{
    kelcore::messaging::AddListener(TVN::kStation_IPodContext, this);
}

ProjectObject::~ProjectObject()
{
    kelcore::messaging::RemoveListener(TVN::kStation_IPodContext, this);
    mGoalScreen.reset();
    mLastResult.reset();
    mAudioTransitions.clear();
    mVideoTransitions.clear();
    mAudioEffects.clear();
    mVideoEffects.clear();
    mRootContainer.reset();
    mProjectSettings.Reset();
}

bool ProjectObject::Initialize()
{
    MK::IProjectRef const project = LT::GetProject();
    if (!project)
        return false;
    mProjectSettings = project->GetSettings();
    SetRootContainer();
    RegisterItems();
    return true;
}

void ProjectObject::SetRootContainer()
{
    mRootContainer.reset(new ProjectItemContainerObject);
    MK::IProjectRef const project = LT::GetProject();
    mRootContainer->SetContainer(
        kelcore::classref::QueryInterfaceRef<MK::IProjectItemContainer>(project->GetRootItem()));
}

void ProjectObject::RegisterItems()
{
    auto const text = &ValidateOut<UTF16String>;
    auto const flag = &ValidateOut<bool>;
    auto const object = &ValidateOut<ObjectPtr>;
    auto const count = &ValidateOut<unsigned int>;
    ValidateIn<unsigned int> const index;
    RegisterItem(ScriptItem::ConstructReadOnlyProperty(u"name", text, &ProjectObject::GetNameProperty, this));
    RegisterItem(ScriptItem::ConstructReadOnlyProperty(u"path", text, &ProjectObject::GetFullPath, this));
    RegisterItem(
        ScriptItem::ConstructReadOnlyProperty(u"currentContext", text, &ProjectObject::GetCurrentContext, this));
    RegisterItem(ScriptItem::ConstructMethod(u"save", flag, &ProjectObject::SaveFile, this));
    RegisterItem(
        ScriptItem::ConstructMethod(u"saveAs", ValidateIn<UTF16String>(), flag, &ProjectObject::SaveFileAs, this));
    RegisterItem(ScriptItem::ConstructMethod(
        u"importFiles", ValidateIn<std::vector<UTF16String>>(), flag, &ProjectObject::ImportFiles, this));
    RegisterItem(ScriptItem::ConstructReadOnlyProperty(u"sequence", object, &ProjectObject::GetActiveSequence, this));
    RegisterItem(NotYetBuiltMember(u"videoStory", kProperty));
    RegisterItem(ScriptItem::ConstructReadOnlyProperty(u"goalScreen", object, &ProjectObject::GetGoalScreen, this));
    RegisterItem(ScriptItem::ConstructMethod(u"getItemAt", index, object, &ProjectObject::GetItemAt, this));
    RegisterItem(ScriptItem::ConstructReadOnlyProperty(u"numItems", count, &ProjectObject::GetNumItems, this));
    RegisterItem(ScriptItem::ConstructMethod(u"getBinAt", index, object, &ProjectObject::GetBinAt, this));
    RegisterItem(ScriptItem::ConstructReadOnlyProperty(u"numBins", count, &ProjectObject::GetNumBins, this));
    RegisterItem(
        ScriptItem::ConstructMethod(u"getSequenceItemAt", index, object, &ProjectObject::GetSequenceItemAt, this));
    RegisterItem(
        ScriptItem::ConstructReadOnlyProperty(u"numSequenceItems", count, &ProjectObject::GetNumSequenceItems, this));
    RegisterNotYetBuilt(*this, kLookupRows);
    RegisterItem(
        ScriptItem::ConstructMethod(u"newBin", ValidateIn<UTF16String>(), flag, &ProjectObject::CreateNewBin, this));
    RegisterNotYetBuilt(*this, kRowsAfterNewBin);
}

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
    return mWorkspace + u"-" + mPanel;
}

bool ProjectObject::SaveFile()
{
    TVN::DocumentManager* const manager = TVN::DocumentManager::Instance();
    return manager && manager->Save(kSaveMode, kSaveFlag, kSaveFlag);
}

// The path goes to the host as the caller gave it: the project's file becomes exactly that one.
bool ProjectObject::SaveFileAs(UTF16String const& path)
{
    MK::IProjectRef const project = LT::GetProject();
    if (!project)
        return false;
    MK::IProjectRef saved;
    kelcore::Result const result = project->SaveAs(path, kSaveAsFlag1, saved, kSaveAsFlag2, kSaveAsFlag3);
    return result >= kelcore::kSuccess;
}

bool ProjectObject::ImportFiles(std::vector<UTF16String> const& paths)
{
    if (paths.empty() || !mRootContainer)
        return false;
    bool const imported = NQL::NQLImportFiles(paths, kImportFlag);
    mRootContainer->RefreshItems(true);
    return imported;
}

ObjectPtr ProjectObject::GetActiveSequence() const
{
    if (!mRootContainer)
        throw IndexOutOfBoundsException(kIndexOutOfBoundsText);
    return mRootContainer->GetSequenceAt(kProjectSequence);
}

ObjectPtr ProjectObject::GetGoalScreen()
{
    if (!mGoalScreen && TVN::Application::Instance().IsGoalScreenShown())
        mGoalScreen.reset(new GoalScreenObject);
    return mGoalScreen;
}

ObjectPtr ProjectObject::GetItemAt(unsigned int index) const
{
    if (!mRootContainer)
        throw IndexOutOfBoundsException(kIndexOutOfBoundsText);
    return mRootContainer->GetItemAt(index);
}

ObjectPtr ProjectObject::GetBinAt(unsigned int index) const
{
    if (!mRootContainer)
        throw IndexOutOfBoundsException(kIndexOutOfBoundsText);
    return mRootContainer->GetBinAt(index);
}

ObjectPtr ProjectObject::GetSequenceItemAt(unsigned int index) const
{
    if (!mRootContainer)
        throw IndexOutOfBoundsException(kIndexOutOfBoundsText);
    return mRootContainer->GetSequenceItemAt(index);
}

unsigned int ProjectObject::GetNumItems() const
{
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

bool ProjectObject::CreateNewBin(UTF16String const& name)
{
    return mRootContainer && mRootContainer->CreateNewBin(name);
}

void ProjectObject::ListenToMessage(kelcore::messaging::Message const& message)
{
    if (auto const* change = kelcore::messaging::MessageCast<TVN::IPodContextChangeMessage>(message))
        OnAppContextChange(change->mContext);
}

void ProjectObject::OnAppContextChange(TVN::IPodContextID context)
{
    AppContext const next = NextContext(context, AppContext {mWorkspace, mPanel});
    mWorkspace = next.workspace;
    mPanel = next.panel;
}

void ProjectObject::RefreshProjectItems()
{
    if (mRootContainer)
        mRootContainer->RefreshItems(false);
}

void ProjectObject::RefreshSequenceTracks()
{
    if (!mRootContainer || mRootContainer->GetNumSequenceItems() == 0)
        return;
    auto* const sequence = static_cast<SequenceObject*>(mRootContainer->GetSequenceAt(kProjectSequence).get());
    boost::intrusive_ptr<SequenceObject> const held(sequence);
    held->RefreshTracks();
    held->RefreshAllTrackItems();
}

}  // namespace KVR::DOM
