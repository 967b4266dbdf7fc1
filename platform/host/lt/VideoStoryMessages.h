/*
 * Declares the requests that make up the video-story conversation: plain structs that carry their
 * inputs by value and bring an answer back through a raw pointer the message does not own. Each
 * struct passes itself to TypedMessage as the template argument and carries its own type name
 * text. Commands that answer do so with a bool and the three counting queries with a signed 32-bit
 * number, while applying a template and selecting a chapter bring nothing back. Result pointers
 * start null, so a sender that wants the answer sets one, and the variable must outlive the
 * handling of the message.
 */
#pragma once

#include <cstdint>

#include "kelcore/UTF16String.h"
#include "kelcore/messaging/TypedMessage.h"

// The guided video-story workflow's messages. Where a message has a result, its last field
// points to the sender's result variable; the host's handler writes its answer through it.
namespace LT {

inline char const* const kStation_VideoStory = "lt.videostory";

// Has no result field, so the sender learns nothing from the message itself about whether the
// template was applied.
struct AutomationApplyVSTemplateMessage : kelcore::messaging::TypedMessage<AutomationApplyVSTemplateMessage> {
    // The text is written by hand and does not follow a rename of the struct or its namespace.
    static constexpr char const* kTypeName = "LT::AutomationApplyVSTemplateMessage";
    kelcore::UTF16String mTemplateName;
    bool mFlag = false;
};

// The three numbers differ in signedness, so a value copied between them can change: -1 from
// mFirst becomes 4294967295 in mSecond.
struct AddAssetToChapter : kelcore::messaging::TypedMessage<AddAssetToChapter> {
    static constexpr char const* kTypeName = "LT::AddAssetToChapter";
    std::int32_t mFirst = 0;
    std::uint32_t mSecond = 0;
    std::int32_t mThird = 0;
    bool* mResult = nullptr;
};

struct SelectVSChapter : kelcore::messaging::TypedMessage<SelectVSChapter> {
    static constexpr char const* kTypeName = "LT::SelectVSChapter";
    std::int32_t mChapter = 0;
};

struct DeleteVSChapter : kelcore::messaging::TypedMessage<DeleteVSChapter> {
    static constexpr char const* kTypeName = "LT::DeleteVSChapter";
    std::int32_t mChapter = 0;
    bool* mResult = nullptr;
};

struct UpdateChapterTitle : kelcore::messaging::TypedMessage<UpdateChapterTitle> {
    static constexpr char const* kTypeName = "LT::UpdateChapterTitle";
    std::int32_t mChapter = 0;
    kelcore::UTF16String mTitle;
    bool* mResult = nullptr;
};

struct UpdateChapterVisibility : kelcore::messaging::TypedMessage<UpdateChapterVisibility> {
    static constexpr char const* kTypeName = "LT::UpdateChapterVisibility";
    std::int32_t mChapter = 0;
    // Starts false, so a message sent without setting it carries false rather than leaving the
    // state open.
    bool mVisible = false;
    bool* mResult = nullptr;
};

struct UpdateTitleClipVisibility : kelcore::messaging::TypedMessage<UpdateTitleClipVisibility> {
    static constexpr char const* kTypeName = "LT::UpdateTitleClipVisibility";
    std::int32_t mChapter = 0;
    bool mVisible = false;
    bool* mResult = nullptr;
};

// The chapter is unsigned here but signed in SelectVSChapter and DeleteVSChapter; a negative
// chapter taken from those turns into a very large number.
struct RepositionChapter : kelcore::messaging::TypedMessage<RepositionChapter> {
    static constexpr char const* kTypeName = "LT::RepositionChapter";
    std::uint32_t mChapter = 0;
    std::int32_t mPosition = 0;
    bool* mResult = nullptr;
};

// Only mFourth can hold a negative value; the other three wrap if one is assigned to them.
struct RepositionClip : kelcore::messaging::TypedMessage<RepositionClip> {
    static constexpr char const* kTypeName = "LT::RepositionClip";
    std::uint32_t mFirst = 0;
    std::uint32_t mSecond = 0;
    std::uint32_t mThird = 0;
    std::int32_t mFourth = 0;
    bool* mResult = nullptr;
};

struct ProcessVideoStory : kelcore::messaging::TypedMessage<ProcessVideoStory> {
    static constexpr char const* kTypeName = "LT::ProcessVideoStory";
    bool* mResult = nullptr;
};

struct ProcessVideoStoryChapter : kelcore::messaging::TypedMessage<ProcessVideoStoryChapter> {
    static constexpr char const* kTypeName = "LT::ProcessVideoStoryChapter";
    std::int32_t mChapter = 0;
    bool* mResult = nullptr;
};

struct ChangeChapterMood : kelcore::messaging::TypedMessage<ChangeChapterMood> {
    static constexpr char const* kTypeName = "LT::ChangeChapterMood";
    std::uint32_t mChapter = 0;
    std::uint32_t mMood = 0;
    bool* mResult = nullptr;
};

struct UpdateChapterMood : kelcore::messaging::TypedMessage<UpdateChapterMood> {
    static constexpr char const* kTypeName = "LT::UpdateChapterMood";
    std::uint32_t mFirst = 0;
    std::uint32_t mSecond = 0;
    std::uint32_t mThird = 0;
    bool* mResult = nullptr;
};

// The answer is a number and not a bool, so mResult needs a std::int32_t variable behind it.
struct GetNumberOfChapters : kelcore::messaging::TypedMessage<GetNumberOfChapters> {
    static constexpr char const* kTypeName = "LT::GetNumberOfChapters";
    std::int32_t* mResult = nullptr;
};

struct GetNumberOfAssets : kelcore::messaging::TypedMessage<GetNumberOfAssets> {
    static constexpr char const* kTypeName = "LT::GetNumberOfAssets";
    std::int32_t* mResult = nullptr;
};

// The one counting query with an input: mChapter defaults to 0, so leaving it unset still names
// chapter 0.
struct GetNumberOfClips : kelcore::messaging::TypedMessage<GetNumberOfClips> {
    static constexpr char const* kTypeName = "LT::GetNumberOfClips";
    std::uint32_t mChapter = 0;
    std::int32_t* mResult = nullptr;
};

}  // namespace LT
