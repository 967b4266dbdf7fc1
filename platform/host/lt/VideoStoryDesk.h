#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "kelcore/UTF16String.h"
#include "kelcore/messaging/Listener.h"

namespace LT {

// The host's handler of the video-story messages on kStation_VideoStory while it is open. Each
// message it hears goes into the host log under its type name with its fields; a message whose
// type has an answer gets it written through its result pointer (a null pointer gets nothing),
// and the host's reaction to the action of that name runs (host::Reactions::ReactToAction), so a
// fixture can have the host overwrite settings meanwhile. A type without an answer is heard and
// left unanswered, as by a host that does not handle it.
class VideoStoryDesk : public kelcore::messaging::Listener {
public:
    static void Open();
    static void Close();

    // The answer to every later message of the type (LT::GetNumberOfClips::kTypeName ...); for a
    // boolean result any value but 0 is true.
    static void Answer(std::string const& typeName, std::int32_t value);
    static void ClearAnswers();

    // The host fills its template list: the ItemsList record under "VSTemplateList" of the
    // automation data repository gets the names (made when the repository has none).
    static void StoreTemplateList(std::vector<kelcore::UTF16String> names);

    void ListenToMessage(kelcore::messaging::Message const& message) override;

private:
    static VideoStoryDesk& Instance();
    // The answer of the type, if it has one.
    bool AnswerOf(char const* typeName, std::int32_t& value) const;
    void Heard(char const* typeName, std::vector<std::string> fields) const;
    template <class Result>
    void Reply(char const* typeName, std::vector<std::string> fields, Result* result) const;

    mutable std::mutex mMutex;
    std::map<std::string, std::int32_t> mAnswers;
};

}  // namespace LT
