#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "kelcore/UTF16String.h"
#include "kelcore/messaging/Listener.h"

namespace LT {

// The host's handler of the video-story messages on kStation_VideoStory and of the workflow's UI
// commands while it is open: it works on the host's story (LT::VideoStory) and answers from it.
// Each message it hears goes into the host log under its type name with its fields; its answer
// is written through its result pointer (a null pointer gets nothing), and the host's reaction
// to the action of that name runs (host::Reactions::ReactToAction), so a fixture can have the
// host overwrite settings meanwhile. The commands are taken only while the host is in
// video-story mode (TVN::Application's video-story query): "VsNx", "SlIv", "StNV" and "StAs"
// move the workflow on and switch its views, "NwCr" fills the template list, "AdSc" adds a
// chapter to the story, "SvTl" publishes it and "ExCr" leaves the mode (host::UIModes).
class VideoStoryDesk : public kelcore::messaging::Listener {
public:
    // The workflow's steps, in order, and its views of the story.
    enum class Step { kChooseTemplate, kAddAssets, kArrange, kPublish };
    enum class View { kBlocks, kList, kAssets };

    static void Open();
    // Also forgets the story.
    static void Close();

    static Step CurrentStep();
    static View CurrentView();

    // Fixtures: the answer to every later message of the type (LT::GetNumberOfClips::kTypeName
    // ...) in place of the story's; for a boolean result any value but 0 is true.
    static void Answer(std::string const& typeName, std::int32_t value);
    static void ClearAnswers();

    // The host fills its template list: the ItemsList record under "VSTemplateList" of the
    // automation data repository gets the names (made when the repository has none).
    static void StoreTemplateList(std::vector<kelcore::UTF16String> names);

    void ListenToMessage(kelcore::messaging::Message const& message) override;

private:
    static VideoStoryDesk& Instance();
    // The answer a fixture set for the type, if it has one.
    bool AnswerOf(char const* typeName, std::int32_t& value) const;
    void Heard(char const* typeName, std::vector<std::string> fields) const;
    template <class Result>
    void Reply(char const* typeName, std::vector<std::string> fields, Result* result, Result answer) const;
    static void InstallCommands();

    mutable std::mutex mMutex;
    std::map<std::string, std::int32_t> mAnswers;
    Step mStep = Step::kChooseTemplate;
    View mView = View::kBlocks;
};

}  // namespace LT
