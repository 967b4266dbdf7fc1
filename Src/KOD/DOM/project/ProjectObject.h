#pragma once

#include <cstdint>
#include <vector>

#include <boost/intrusive_ptr.hpp>

#include "DOM/component/ActiveTitlerObject.h"
#include "DOM/component/AudioEffectObject.h"
#include "DOM/component/AudioTransitionObject.h"
#include "DOM/component/GoalScreenObject.h"
#include "DOM/component/VideoStoryObject.h"
#include "DOM/component/VideoEffectObject.h"
#include "DOM/component/VideoTransitionObject.h"
#include "DOM/project/ProjectItemContainerObject.h"
#include "ResultObject.h"
#include "DOM/MemberRows.h"
#include "ScriptObject.h"
#include "kelcore/UTF16String.h"
#include "kelcore/messaging/Listener.h"
#include "lt/ScriptActions/ViewStationMap.h"
#include "mk/IProjectSettings.h"
#include "mk/Refs.h"
#include "tvn/IPodContextMessages.h"

namespace KVR::DOM {

// The project open in the host: its identity, saving and importing, its bins (through the root
// bin's wrapper), its sequence, and the project-wide members. Its script members exist once
// Initialize has bound a project.
class ProjectObject : public KVR::Engine::ScriptObject, public kelcore::messaging::Listener {
public:
    ProjectObject();
    ~ProjectObject() override;

    // Binds the open project and registers the members; false (and nothing changed) without one.
    bool Initialize();
    void SetRootContainer();

    kelcore::UTF16String GetNameProperty() const;
    kelcore::UTF16String GetFullPath() const;
    kelcore::UTF16String GetCurrentContext() const;
    bool SaveFile();
    // The path with every unit the script gave: the host refuses one that holds a NUL.
    bool SaveFileAs(KVR::Engine::WholeText const& path);
    bool ImportFiles(std::vector<kelcore::UTF16String> const& paths);
    ObjectPtr GetActiveSequence() const;
    ObjectPtr GetGoalScreen();
    // Made on the first read the host's video-story gate allows, then kept; null before.
    ObjectPtr GetVideoStory();

    // Forwarders to the root bin; on an object that was never bound the counts are 0, the getters
    // throw IndexOutOfBoundsException and newBin is false.
    ObjectPtr GetItemAt(unsigned int index) const;
    ObjectPtr GetBinAt(unsigned int index) const;
    ObjectPtr GetSequenceItemAt(unsigned int index) const;
    unsigned int GetNumItems() const;
    unsigned int GetNumBins() const;
    unsigned int GetNumSequenceItems() const;
    bool CreateNewBin(kelcore::UTF16String const& name);

    // The host's interactive titler: whether a title is being edited, the object that edits it
    // (the same one until the titler is found closed or is closed through it; null while no
    // title is open), and closing it (false unless the titler object was handed out and the
    // effect-controls panel closed the titler).
    bool IsAppInTitlerMode() const;
    ObjectPtr GetActiveTitler();
    bool DoneActiveTitler();
    // Effects and transitions by display name; every handle handed out lives as long as this
    // object (ProjectObjectModules.cpp).
    ObjectPtr GetVideoFilterByDisplayName(kelcore::UTF16String const& name);
    ObjectPtr GetAudioFilterByDisplayName(kelcore::UTF16String const& name, int channelType);
    ObjectPtr GetVideoTransitionByDisplayName(kelcore::UTF16String const& name);
    ObjectPtr GetAudioTransitionByDisplayName(kelcore::UTF16String const& name);
    std::vector<kelcore::UTF16String> GetVideoFilterList() const;
    std::vector<kelcore::UTF16String> GetAudioFilterList(int channelType) const;
    std::vector<kelcore::UTF16String> GetVideoTransitionList() const;
    std::vector<kelcore::UTF16String> GetAudioTransitionList() const;

    // The undo history and the UI's modes and views (ProjectObjectHistory.cpp).
    bool Undo();
    bool Redo();
    std::vector<kelcore::UTF16String> UndoStack() const;
    unsigned int CurrentUndoStackIndex() const;
    bool SwitchToSceneMode();
    bool SwitchToTrackMode();
    bool SwitchToHoardexView();
    bool SwitchToProjectView();
    bool SwitchToQuickMode();
    bool SwitchToExpertMode();
    bool SwitchToVideoStoryMode();
    // Shows the titles or the clip-art panel of the edit workspace; false for another view.
    bool SwitchToEditWorkspace(LT::ScriptActions::EditViewID view);

    // Ready-made content and the project's settings (ProjectObjectContent.cpp).
    kelcore::UTF16String GetPresetDescription(kelcore::UTF16String const& name);
    bool AddDefaultTitle();
    bool AddDefaultRollTitle();
    bool AddDefaultCrawlTitle();
    bool AddTitleTemplate(kelcore::UTF16String const& path);
    std::vector<kelcore::UTF16String> GetDVDTemplateList() const;
    std::vector<kelcore::UTF16String> GetClipArtsList();
    std::vector<kelcore::UTF16String> GetProjectSettings() const;

    // The monitor's view and playback (ProjectObjectMonitor.cpp).
    bool SwitchToFullScreenView();
    bool SwitchToNormalView();
    bool PlayMovie();
    bool PauseMovie();
    bool MovieStepForward();
    bool MovieStepBackward();
    bool IsInFullScreenMode();

    // The host's workspace and panel context.
    void ListenToMessage(kelcore::messaging::Message const& message) override;
    void OnAppContextChange(TVN::IPodContextID context);
    // The host's refresh requests: the root bin's plain items (not its sequences), and the tracks
    // of the project's sequence. Nothing on an object that was never bound or has no sequence.
    void RefreshProjectItems();
    void RefreshSequenceTracks();

    // Archiving (ProjectArchiving.cpp).
    std::uint64_t SizeOnDisk() const;
    kelcore::UTF16String GetArchivedProjectSize();
    ObjectPtr CallProjectArchiver(KVR::Engine::WholeText const& path, bool flag);

    // Object tracking and attaching to the tracked object (ProjectObjectTracking.cpp).
    ObjectPtr StartAutoObjectTracking();
    bool IsObjectTracking();
    ObjectPtr AddTrackingObject(
        unsigned int x, unsigned int y, unsigned int width, unsigned int height, unsigned int frame);
    ObjectPtr StartManualObjectTracking();
    bool IsManualObjectTracking();
    bool StopObjectTracking();
    ObjectPtr AttachTitleTemplateToObject(
        kelcore::UTF16String const& name, unsigned int frame, unsigned int x, unsigned int y);
    ObjectPtr AttachProjectItemToObject(ObjectPtr const& item, unsigned int frame, unsigned int x, unsigned int y);
    ObjectPtr AttachClipArtToObject(
        kelcore::UTF16String const& name, unsigned int frame, unsigned int x, unsigned int y);

    // Content analysis (ProjectContentAnalysis.cpp).
    ObjectPtr RunAutoAnalyzer(std::vector<ObjectPtr> const& clips, std::vector<kelcore::UTF16String> const& filters);
    std::vector<kelcore::UTF16String> GetEnabledAAFilters() const;
    std::vector<kelcore::UTF16String> GetTagsForFilter(kelcore::UTF16String const& name) const;
    bool IsAARunning();

    // Smart trim and smart mix (ProjectSmartTrim.cpp).
    bool ToggleSmartTrim();
    bool GetSmartTrimMode();
    std::vector<kelcore::UTF16String> GetSmartTrimOptions() const;
    bool SetSmartTrimOptions(unsigned int quality, unsigned int interest, kelcore::UTF16String const& mode);
    ObjectPtr ApplySmartMix();
    bool OpenSmartMixerOptions();

private:
    // A new result object, kept as the last result until the next result-returning member.
    ObjectPtr KeepResult(bool status, kelcore::UTF16String const& text);
    ObjectPtr AttachFromPanel(
        kelcore::UTF16String const& name, unsigned int frame, unsigned int x, unsigned int y, bool clipArt);

    ProjectItemContainerObject& RootContainer() const;

    MK::IProjectSettingsRef mProjectSettings;
    boost::intrusive_ptr<ProjectItemContainerObject> mRootContainer;
    std::vector<boost::intrusive_ptr<VideoEffectObject>> mVideoEffects;
    std::vector<boost::intrusive_ptr<AudioEffectObject>> mAudioEffects;
    std::vector<boost::intrusive_ptr<VideoTransitionObject>> mVideoTransitions;
    std::vector<boost::intrusive_ptr<AudioTransitionObject>> mAudioTransitions;
    kelcore::UTF16String mWorkspace;
    kelcore::UTF16String mPanel;
    boost::intrusive_ptr<ResultObject> mLastResult;
    kelcore::UTF16String mArchivedSize;
    boost::intrusive_ptr<GoalScreenObject> mGoalScreen;
    boost::intrusive_ptr<VideoStoryObject> mVideoStory;
    boost::intrusive_ptr<ActiveTitlerObject> mActiveTitler;
};

}  // namespace KVR::DOM
