#include "lt/VideoStoryDesk.h"

#include "base/HostLog.h"
#include "base/Reactions.h"
#include "kelcore/messaging/Station.h"
#include "kelcore/utility/StringConversion.h"
#include "lt/ScriptActions/AutomationDataRepository.h"
#include "lt/ScriptActions/ItemsList.h"
#include "lt/ScriptActions/TypeKeys.h"
#include "lt/VideoStoryMessages.h"

namespace LT {
namespace {

using kelcore::messaging::MessageCast;

std::string Number(std::int64_t value)
{
    return std::to_string(value);
}

std::string Flag(bool value)
{
    return value ? "true" : "false";
}

std::string Text(kelcore::UTF16String const& text)
{
    return kelcore::utility::UTF16toStdString(text);
}

}  // namespace

VideoStoryDesk& VideoStoryDesk::Instance()
{
    static auto* desk = new VideoStoryDesk;
    return *desk;
}

void VideoStoryDesk::Open()
{
    kelcore::messaging::AddListener(kStation_VideoStory, &Instance());
}

void VideoStoryDesk::Close()
{
    kelcore::messaging::RemoveListener(kStation_VideoStory, &Instance());
    ClearAnswers();
}

void VideoStoryDesk::Answer(std::string const& typeName, std::int32_t value)
{
    VideoStoryDesk& desk = Instance();
    std::lock_guard<std::mutex> lock(desk.mMutex);
    desk.mAnswers[typeName] = value;
}

void VideoStoryDesk::ClearAnswers()
{
    VideoStoryDesk& desk = Instance();
    std::lock_guard<std::mutex> lock(desk.mMutex);
    desk.mAnswers.clear();
}

void VideoStoryDesk::StoreTemplateList(std::vector<kelcore::UTF16String> names)
{
    using namespace ScriptActions;
    AutomationDataRepositoryRef const repository = GetAutomationDataRepository();
    if (!repository)
        return;
    auto list = kelcore::classref::QueryInterfaceRef<ItemsList>(repository->GetItem(typeVSTemplatesList));
    if (!list) {
        list = decltype(list)(new ItemsList);
        repository->AddItem(typeVSTemplatesList, AutomationDataRef(static_cast<AutomationData*>(list.Get())));
    }
    list->SetItems(std::move(names));
}

bool VideoStoryDesk::AnswerOf(char const* typeName, std::int32_t& value) const
{
    std::lock_guard<std::mutex> lock(mMutex);
    auto const found = mAnswers.find(typeName);
    if (found == mAnswers.end())
        return false;
    value = found->second;
    return true;
}

void VideoStoryDesk::Heard(char const* typeName, std::vector<std::string> fields) const
{
    host::HostLog::Instance().Record(typeName, std::move(fields));
    host::Reactions::Instance().ReactToAction(typeName);
}

template <class Result>
void VideoStoryDesk::Reply(char const* typeName, std::vector<std::string> fields, Result* result) const
{
    std::int32_t value = 0;
    bool const answers = AnswerOf(typeName, value);
    if (answers && result)
        *result = static_cast<Result>(value);
    Heard(typeName, std::move(fields));
}

void VideoStoryDesk::ListenToMessage(kelcore::messaging::Message const& message)
{
    if (auto const* m = MessageCast<AutomationApplyVSTemplateMessage>(message))
        Heard(m->kTypeName, {Text(m->mTemplateName), Flag(m->mFlag)});
    else if (auto const* m = MessageCast<AddAssetToChapter>(message))
        Reply(m->kTypeName, {Number(m->mFirst), Number(m->mSecond), Number(m->mThird)}, m->mResult);
    else if (auto const* m = MessageCast<SelectVSChapter>(message))
        Heard(m->kTypeName, {Number(m->mChapter)});
    else if (auto const* m = MessageCast<DeleteVSChapter>(message))
        Reply(m->kTypeName, {Number(m->mChapter)}, m->mResult);
    else if (auto const* m = MessageCast<UpdateChapterTitle>(message))
        Reply(m->kTypeName, {Number(m->mChapter), Text(m->mTitle)}, m->mResult);
    else if (auto const* m = MessageCast<UpdateChapterVisibility>(message))
        Reply(m->kTypeName, {Number(m->mChapter), Flag(m->mVisible)}, m->mResult);
    else if (auto const* m = MessageCast<UpdateTitleClipVisibility>(message))
        Reply(m->kTypeName, {Number(m->mChapter), Flag(m->mVisible)}, m->mResult);
    else if (auto const* m = MessageCast<RepositionChapter>(message))
        Reply(m->kTypeName, {Number(m->mChapter), Number(m->mPosition)}, m->mResult);
    else if (auto const* m = MessageCast<RepositionClip>(message))
        Reply(m->kTypeName, {Number(m->mFirst), Number(m->mSecond), Number(m->mThird), Number(m->mFourth)}, m->mResult);
    else if (auto const* m = MessageCast<ProcessVideoStory>(message))
        Reply(m->kTypeName, {}, m->mResult);
    else if (auto const* m = MessageCast<ProcessVideoStoryChapter>(message))
        Reply(m->kTypeName, {Number(m->mChapter)}, m->mResult);
    else if (auto const* m = MessageCast<ChangeChapterMood>(message))
        Reply(m->kTypeName, {Number(m->mChapter), Number(m->mMood)}, m->mResult);
    else if (auto const* m = MessageCast<UpdateChapterMood>(message))
        Reply(m->kTypeName, {Number(m->mFirst), Number(m->mSecond), Number(m->mThird)}, m->mResult);
    else if (auto const* m = MessageCast<GetNumberOfChapters>(message))
        Reply(m->kTypeName, {}, m->mResult);
    else if (auto const* m = MessageCast<GetNumberOfAssets>(message))
        Reply(m->kTypeName, {}, m->mResult);
    else if (auto const* m = MessageCast<GetNumberOfClips>(message))
        Reply(m->kTypeName, {Number(m->mChapter)}, m->mResult);
}

}  // namespace LT
