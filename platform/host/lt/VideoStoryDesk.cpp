/*
 * Turns video-story messages and UI commands into calls on the one VideoStory and answers from it.
 * Open registers the desk on the station, resets step and view and installs the commands; Close
 * unregisters it and forgets the fixture answers and the story. For a message with a result,
 * ListenToMessage first runs the story call; Reply then lets a fixture's answer replace the
 * outcome, writes it, and passes to Heard, which logs the message and runs the reaction. The mutex
 * guards only the fixture answers.
 */
#include "lt/VideoStoryDesk.h"

#include "base/HostLog.h"
#include "base/Reactions.h"
#include "kelcore/messaging/Station.h"
#include "kelcore/utility/StringConversion.h"
#include "lt/ScriptActions/AutomationDataRepository.h"
#include "lt/ScriptActions/ItemsList.h"
#include "lt/ScriptActions/TypeKeys.h"
#include "lt/VideoStory.h"
#include "lt/VideoStoryMessages.h"
#include "tvn/Application.h"
#include "tvn/Command.h"

namespace LT {
namespace {

using kelcore::messaging::MessageCast;

// 64 bits wide so that signed and unsigned 32-bit fields print unchanged.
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

// Asked when a command arrives, not when it is installed, so switching the mode takes effect at
// once.
bool InVideoStoryMode()
{
    return TVN::Application::Instance().IsVideoStoryEnabled();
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
    Instance().mStep = Step::kChooseTemplate;
    Instance().mView = View::kBlocks;
    InstallCommands();
}

void VideoStoryDesk::Close()
{
    kelcore::messaging::RemoveListener(kStation_VideoStory, &Instance());
    ClearAnswers();
    VideoStory::Instance().Reset();
}

VideoStoryDesk::Step VideoStoryDesk::CurrentStep()
{
    return Instance().mStep;
}

VideoStoryDesk::View VideoStoryDesk::CurrentView()
{
    return Instance().mView;
}

void VideoStoryDesk::InstallCommands()
{
    host::Reactions& reactions = host::Reactions::Instance();
    reactions.OnCommandAttempt(TVN::FourCharCode("VsNx"), [] {
        VideoStoryDesk& desk = Instance();
        // The step is advanced by adding 1 to its number, which relies on the enum's order without
        // gaps; kPublish is the last and takes no further step.
        if (!InVideoStoryMode() || desk.mStep == Step::kPublish)
            return false;
        desk.mStep = static_cast<Step>(static_cast<int>(desk.mStep) + 1);
        return true;
    });
    struct ViewCommand {
        // A reference to five chars accepts only a literal of four characters and its terminator,
        // so a code of the wrong length does not compile.
        char const (&code)[5];
        View view;
    };
    for (ViewCommand const& entry : {ViewCommand {"SlIv", View::kList}, ViewCommand {"StNV", View::kBlocks},
             ViewCommand {"StAs", View::kAssets}}) {
        // Copied for the lambda to capture, because it runs after the loop's list is gone.
        View const view = entry.view;
        reactions.OnCommandAttempt(TVN::FourCharCode(entry.code), [view] {
            if (!InVideoStoryMode())
                return false;
            Instance().mView = view;
            return true;
        });
    }
    reactions.OnCommandAttempt(TVN::FourCharCode("NwCr"), [] {
        if (!InVideoStoryMode())
            return false;
        StoreTemplateList(VideoStory::Instance().TemplateNames());
        // Goes back to choosing without dropping the story, so its assets can still be kept when
        // the next template is applied.
        Instance().mStep = Step::kChooseTemplate;
        return true;
    });
    reactions.OnCommandAttempt(
        TVN::FourCharCode("AdSc"), [] { return InVideoStoryMode() && VideoStory::Instance().AddChapter(); });
    // Publish refuses a story that was not processed since its last change, and the command is
    // then not taken.
    reactions.OnCommandAttempt(
        TVN::FourCharCode("SvTl"), [] { return InVideoStoryMode() && VideoStory::Instance().Publish(); });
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
    // A list already stored is refilled in place, so whoever holds it sees the new names; only
    // without one is a new list made and added.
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
    // Logged before the reaction runs, so the record comes ahead of whatever the reaction logs.
    host::HostLog::Instance().Record(typeName, std::move(fields));
    host::Reactions::Instance().ReactToAction(typeName);
}

// Result is deduced from both the pointer and the answer, so the story call must return exactly
// the type the message's pointer has.
template <class Result>
void VideoStoryDesk::Reply(char const* typeName, std::vector<std::string> fields, Result* result, Result answer) const
{
    // The story did its work when the arguments were evaluated, so a fixture's answer changes only
    // what is told: a set 0 for DeleteVSChapter reports false though the chapter is gone.
    std::int32_t value = 0;
    if (AnswerOf(typeName, value))
        answer = static_cast<Result>(value);
    // Written before Heard, so the answer is in place when the reaction runs. AnswerOf has
    // released the lock by then, so a reaction can set answers itself.
    if (result)
        *result = answer;
    Heard(typeName, std::move(fields));
}

void VideoStoryDesk::ListenToMessage(kelcore::messaging::Message const& message)
{
    VideoStory& story = VideoStory::Instance();
    if (auto const* m = MessageCast<AutomationApplyVSTemplateMessage>(message)) {
        // The step moves on only when the template exists, but the message is logged either way.
        if (story.Create(m->mTemplateName, m->mFlag))
            mStep = Step::kAddAssets;
        Heard(m->kTypeName, {Text(m->mTemplateName), Flag(m->mFlag)});
    } else if (auto const* m = MessageCast<AddAssetToChapter>(message)) {
        Reply(m->kTypeName, {Number(m->mFirst), Number(m->mSecond), Number(m->mThird)}, m->mResult,
            story.AddAsset(m->mFirst, m->mSecond, m->mThird));
    } else if (auto const* m = MessageCast<SelectVSChapter>(message)) {
        // The outcome is not passed on, so a chapter that does not exist shows only in the
        // selection staying as it was.
        story.SelectChapter(m->mChapter);
        Heard(m->kTypeName, {Number(m->mChapter)});
    } else if (auto const* m = MessageCast<DeleteVSChapter>(message)) {
        Reply(m->kTypeName, {Number(m->mChapter)}, m->mResult, story.DeleteChapter(m->mChapter));
    } else if (auto const* m = MessageCast<UpdateChapterTitle>(message)) {
        Reply(m->kTypeName, {Number(m->mChapter), Text(m->mTitle)}, m->mResult, story.SetTitle(m->mChapter, m->mTitle));
    } else if (auto const* m = MessageCast<UpdateChapterVisibility>(message)) {
        Reply(m->kTypeName, {Number(m->mChapter), Flag(m->mVisible)}, m->mResult,
            story.SetVisible(m->mChapter, m->mVisible));
    } else if (auto const* m = MessageCast<UpdateTitleClipVisibility>(message)) {
        Reply(m->kTypeName, {Number(m->mChapter), Flag(m->mVisible)}, m->mResult,
            story.SetTitleClipVisible(m->mChapter, m->mVisible));
    } else if (auto const* m = MessageCast<RepositionChapter>(message)) {
        Reply(m->kTypeName, {Number(m->mChapter), Number(m->mPosition)}, m->mResult,
            story.MoveChapter(m->mChapter, m->mPosition));
    } else if (auto const* m = MessageCast<RepositionClip>(message)) {
        Reply(m->kTypeName, {Number(m->mFirst), Number(m->mSecond), Number(m->mThird), Number(m->mFourth)},
            m->mResult, story.MoveAsset(m->mFirst, m->mSecond, m->mThird, m->mFourth));
    } else if (auto const* m = MessageCast<ProcessVideoStory>(message)) {
        Reply(m->kTypeName, {}, m->mResult, story.Process());
    } else if (auto const* m = MessageCast<ProcessVideoStoryChapter>(message)) {
        Reply(m->kTypeName, {Number(m->mChapter)}, m->mResult, story.ProcessChapter(m->mChapter));
    } else if (auto const* m = MessageCast<ChangeChapterMood>(message)) {
        Reply(m->kTypeName, {Number(m->mChapter), Number(m->mMood)}, m->mResult,
            story.ChangeMood(m->mChapter, m->mMood));
    } else if (auto const* m = MessageCast<UpdateChapterMood>(message)) {
        Reply(m->kTypeName, {Number(m->mFirst), Number(m->mSecond), Number(m->mThird)}, m->mResult,
            story.SetMood(m->mFirst, m->mSecond, m->mThird));
    } else if (auto const* m = MessageCast<GetNumberOfChapters>(message)) {
        Reply(m->kTypeName, {}, m->mResult, story.ChapterCount());
    } else if (auto const* m = MessageCast<GetNumberOfAssets>(message)) {
        Reply(m->kTypeName, {}, m->mResult, story.AssetCount());
    } else if (auto const* m = MessageCast<GetNumberOfClips>(message)) {
        // Counts 0 for a chapter that does not exist, the same as for an empty one.
        Reply(m->kTypeName, {Number(m->mChapter)}, m->mResult, story.AssetCountOf(m->mChapter));
    }
}

}  // namespace LT
