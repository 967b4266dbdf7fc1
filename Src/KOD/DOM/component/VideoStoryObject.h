#pragma once

#include <cstdint>
#include <vector>

#include "ScriptObject.h"
#include "kelcore/UTF16String.h"
#include "kelcore/messaging/Listener.h"

namespace KVR::DOM {

// Drives the host's guided video-story workflow: UI commands to the workspace, messages on the
// video-story station answered by the host's handlers, and the host's template list. It edits
// nothing itself.
class VideoStoryObject : public KVR::Engine::ScriptObject, public kelcore::messaging::Listener {
public:
    VideoStoryObject();
    ~VideoStoryObject() override;

    // The template names of the host's record; an empty record is asked for twice, each time
    // after the new-story command.
    std::vector<kelcore::UTF16String> GetVSTemplateList();
    bool GotoNextStep();
    // False, with nothing sent, unless the name is one of the template list's (exact match).
    bool CreateVideoStory(kelcore::UTF16String const& templateName, bool flag);
    // Waits while the host overwrites project or sequence settings for the added asset, then
    // asks for the project object to be refreshed when it did.
    bool AddAssetToChapter(int first, unsigned int second, int third);
    bool SwitchToListView();
    bool SwitchToBlockView();
    bool ShowStoryAssetView();
    bool SelectChapter(int chapter);
    bool AddChapter();
    bool DeleteChapter(int chapter);
    bool UpdateChapterTitle(int chapter, kelcore::UTF16String const& title);
    bool SetChapterVisible(int chapter, bool visible);
    bool SetTitleClipVisible(int chapter, bool visible);
    bool RepositionChapter(unsigned int chapter, int position);
    bool RepositionClip(unsigned int first, unsigned int second, unsigned int third, int fourth);
    bool ProcessVideoStory();
    bool ProcessVideoStoryChapter(unsigned int chapter);
    bool ChangeChapterMood(unsigned int chapter, unsigned int mood);
    bool UpdateChapterMood(unsigned int first, unsigned int second, unsigned int third);
    bool ExitVideoStory();
    bool PublishToTimeline();
    int GetNumberOfChapters();
    int GetNumberOfAssets();
    int GetNumberOfClips(unsigned int chapter);

    // The settings-overwrite start and done messages, heard only during AddAssetToChapter.
    void ListenToMessage(kelcore::messaging::Message const& message) override;

private:
    // Makes the workspace manager the command target and posts the command; false when the
    // target refuses it or there is no target.
    static bool PostUICommand(std::uint32_t command);
    void StartListening();
    void StopListening();

    bool mProjectOverwriteRunning;
    bool mProjectOverwriteHappened;
    bool mSequenceOverwriteRunning;
    bool mSequenceOverwriteHappened;
    bool mListening;
};

}  // namespace KVR::DOM
