/*
 * Turns script calls into host actions for the video-story workflow, by two routes. View changes
 * and workflow steps are posted as four-letter UI commands to the workspace's command target,
 * while chapter, clip and mood edits are broadcast as messages, most of which carry a pointer
 * through which a handler answers. Adding an asset is the special case: the object subscribes to
 * the overwrite stations, sends its request, waits in slices while the listener callback updates
 * the shared flags, then unsubscribes and asks for a refresh if an overwrite was seen.
 */
#include "DOM/component/VideoStoryObject.h"

#include <algorithm>

#include <boost/intrusive_ptr.hpp>

#include "DOM/MemberRows.h"
#include "WaitForTime.h"
#include "kelcore/messaging/Station.h"
#include "lt/AutomationMessages.h"
#include "lt/OverwriteMessages.h"
#include "lt/ScriptActions/AutomationDataRepository.h"
#include "lt/ScriptActions/ItemsList.h"
#include "lt/ScriptActions/TypeKeys.h"
#include "lt/VideoStoryMessages.h"
#include "qpv/Stations.h"
#include "tvn/AutomationMessages.h"
#include "tvn/Commander.h"

namespace KVR::DOM {

namespace {

// Packs four characters into 32 bits, the first one highest: "VsNx" becomes 0x56734E78. The cast
// to an unsigned byte stops a negative char from spreading its sign into the higher bits. The
// array bound of 5 admits four characters plus the terminating null, so a literal of another
// length does not compile.
constexpr std::uint32_t CommandID(char const (&code)[5])
{
    return (std::uint32_t(std::uint8_t(code[0])) << 24) | (std::uint32_t(std::uint8_t(code[1])) << 16)
        | (std::uint32_t(std::uint8_t(code[2])) << 8) | std::uint32_t(std::uint8_t(code[3]));
}

constexpr std::uint32_t kNextStepCommand = CommandID("VsNx");
constexpr std::uint32_t kListViewCommand = CommandID("SlIv");
constexpr std::uint32_t kBlockViewCommand = CommandID("StNV");
constexpr std::uint32_t kStoryAssetViewCommand = CommandID("StAs");
constexpr std::uint32_t kAddChapterCommand = CommandID("AdSc");
constexpr std::uint32_t kExitCommand = CommandID("ExCr");
constexpr std::uint32_t kSaveToTimelineCommand = CommandID("SvTl");
constexpr std::uint32_t kNewStoryCommand = CommandID("NwCr");

// How often an empty template list is read (each read after a new-story command).
constexpr int kTemplateListReads = 2;

// One slice of the wait for an overwrite to end, and how many slices it takes at most (three
// minutes of the host clock): an overwrite whose done message never comes must not hold the
// script forever.
constexpr unsigned int kOverwriteSliceMilliseconds = 2000;
constexpr unsigned int kMaxOverwriteSlices = 90;

using V = VideoStoryObject;

// Ties each script name to its method. Names are registered exactly as spelled here, including the
// capital P of ProcessVideoStoryChapter, so changing a spelling changes what scripts must call.
MemberRow<VideoStoryObject> const kRows[] = {
    {u"getVSTemplateList", Method<&V::GetVSTemplateList>()},
    {u"gotoNextStep", Method<&V::GotoNextStep>()},
    {u"createVideoStory", Method<&V::CreateVideoStory>(Required, false), Parameters(u"templateName", u"flag")},
    {u"addAssetToChapter", Method<&V::AddAssetToChapter>(), Parameters(u"first", u"second", u"third")},
    {u"switchToListView", Method<&V::SwitchToListView>()},
    {u"switchToBlockView", Method<&V::SwitchToBlockView>()},
    {u"showStoryAssetView", Method<&V::ShowStoryAssetView>()},
    {u"selectChapter", Method<&V::SelectChapter>(), Parameters(u"chapter")},
    {u"addChapter", Method<&V::AddChapter>()},
    {u"deleteChapter", Method<&V::DeleteChapter>(), Parameters(u"chapter")},
    {u"updateChapterTitle", Method<&V::UpdateChapterTitle>(), Parameters(u"chapter", u"title")},
    {u"setChapterVisible", Method<&V::SetChapterVisible>(Required, false), Parameters(u"chapter", u"visible")},
    {u"setTitleClipVisible", Method<&V::SetTitleClipVisible>(Required, false), Parameters(u"chapter", u"visible")},
    {u"repositionChapter", Method<&V::RepositionChapter>(), Parameters(u"chapter", u"position")},
    {u"repositionClip", Method<&V::RepositionClip>(), Parameters(u"first", u"second", u"third", u"fourth")},
    {u"processVideoStory", Method<&V::ProcessVideoStory>()},
    {u"ProcessVideoStoryChapter", Method<&V::ProcessVideoStoryChapter>(), Parameters(u"chapter")},
    {u"changeChapterMood", Method<&V::ChangeChapterMood>(), Parameters(u"chapter", u"mood")},
    {u"updateChapterMood", Method<&V::UpdateChapterMood>(), Parameters(u"first", u"second", u"third")},
    {u"exitVideoStory", Method<&V::ExitVideoStory>()},
    {u"publishToTimeline", Method<&V::PublishToTimeline>()},
    {u"getNumberOfChapters", Method<&V::GetNumberOfChapters>()},
    {u"getNumberOfAssets", Method<&V::GetNumberOfAssets>()},
    {u"getNumberOfClips", Method<&V::GetNumberOfClips>(), Parameters(u"chapter")},
};

// Broadcasts the message on the video-story station with its result pointer set to a fresh
// result, and answers what the host's handler wrote there.
template <class Message, class Result = bool>
Result Ask(Message& message)
{
    // Starts as false or 0, which is also the answer when no handler writes one. The pointer
    // refers to this local variable, so a handler must write before the broadcast returns and must
    // not keep the pointer; it is cleared before the function ends so that the caller's message
    // does not point to a dead variable.
    Result result {};
    message.mResult = &result;
    kelcore::messaging::BroadcastMessage(LT::kStation_VideoStory, message);
    message.mResult = nullptr;
    return result;
}

}  // namespace

VideoStoryObject::VideoStoryObject()
    : mProjectOverwriteRunning(false)
    , mProjectOverwriteHappened(false)
    , mSequenceOverwriteRunning(false)
    , mSequenceOverwriteHappened(false)
    , mListening(false)
{
    RegisterRows(*this, kRows);
}

VideoStoryObject::~VideoStoryObject()
{
    // Does nothing unless the object is still subscribed; a station must not keep a pointer to a
    // destroyed listener.
    StopListening();
}

bool VideoStoryObject::PostUICommand(std::uint32_t command)
{
    // This has to come before GetTarget, because it asks for the workspace manager to become the
    // target; otherwise the command would go to whichever target was current. The result tells
    // only whether the command was taken, not whether its work is finished.
    kelcore::messaging::BroadcastMessage(QPV::kStation_Workspace, TVN::AutomationSetTargetWorkspaceManager());
    TVN::Commander* const target = TVN::Commander::GetTarget();
    return target && target->PostCommand(static_cast<std::int32_t>(command));
}

std::vector<kelcore::UTF16String> VideoStoryObject::GetVSTemplateList()
{
    namespace actions = LT::ScriptActions;
    std::vector<kelcore::UTF16String> names;
    for (int reads = 0; reads < kTemplateListReads; ++reads) {
        // A missing repository or an item that is not a list counts as an empty read. Since
        // reading comes before asking, a list that is already filled is returned without posting a
        // command.
        if (actions::AutomationDataRepositoryRef const repository = actions::GetAutomationDataRepository()) {
            auto const list = kelcore::classref::QueryInterfaceRef<actions::ItemsList>(
                repository->GetItem(actions::typeVSTemplatesList));
            if (list)
                names = list->GetItems();
        }
        if (!names.empty())
            break;
        // Asks the host to fill the list; its answer does not matter, the next read does.
        PostUICommand(kNewStoryCommand);
    }
    return names;
}

bool VideoStoryObject::GotoNextStep()
{
    return PostUICommand(kNextStepCommand);
}

bool VideoStoryObject::CreateVideoStory(kelcore::UTF16String const& templateName, bool flag)
{
    // The lookup is not purely a read: with an empty list it posts the new-story command before
    // the name is checked.
    std::vector<kelcore::UTF16String> const names = GetVSTemplateList();
    bool const known = std::find(names.begin(), names.end(), templateName) != names.end();
    if (!known)
        return false;
    LT::AutomationApplyVSTemplateMessage message;
    message.mTemplateName = templateName;
    message.mFlag = flag;
    // No answer is requested here, so the true below means that the name was known and the message
    // was sent, not that the host applied the template.
    kelcore::messaging::BroadcastMessage(LT::kStation_VideoStory, message);
    return true;
}

void VideoStoryObject::StartListening()
{
    kelcore::messaging::AddListener(LT::kStation_ProjectOverwrite, this);
    kelcore::messaging::AddListener(LT::kStation_SequenceOverwrite, this);
    // Set only after both subscriptions, and tested by StopListening before it removes them.
    mListening = true;
}

void VideoStoryObject::StopListening()
{
    // Makes a repeated call harmless, as when the destructor runs after AddAssetToChapter has
    // already unsubscribed.
    if (!mListening)
        return;
    kelcore::messaging::RemoveListener(LT::kStation_ProjectOverwrite, this);
    kelcore::messaging::RemoveListener(LT::kStation_SequenceOverwrite, this);
    mListening = false;
}

bool VideoStoryObject::AddAssetToChapter(int first, unsigned int second, int third)
{
    // The script may drop its last reference to the object while the wait runs the host's events.
    boost::intrusive_ptr<VideoStoryObject> const self(this);
    // Only what this call sees counts: an overwrite of an earlier call does not ask again for
    // a refresh.
    mProjectOverwriteRunning = false;
    // The running flags fall again when a done message arrives, while the happened flags stay set,
    // so the refresh decision still works after the overwrite has ended.
    mProjectOverwriteHappened = false;
    mSequenceOverwriteRunning = false;
    mSequenceOverwriteHappened = false;
    // Subscribing comes before the request, so an overwrite that starts while the host is still
    // handling the message is noticed.
    StartListening();
    bool result = false;
    try {
        LT::AddAssetToChapter message;
        message.mFirst = first;
        message.mSecond = second;
        message.mThird = third;
        // This answer is what the script gets in the end; neither the wait nor the refresh changes
        // it.
        result = Ask(message);
        unsigned int slices = 0;
        do {
            // The first slice is waited in every case, which gives an overwrite time to start
            // before the flags are tested. With a start after 1 second and the done message after
            // 5, the tests at about 2 and 4 seconds continue the loop and the one at about 6 ends
            // it. Without an overwrite the call takes one slice.
            KVR::UTIL::WaitForTime(kOverwriteSliceMilliseconds);
            ++slices;
        } while ((mProjectOverwriteRunning || mSequenceOverwriteRunning) && slices < kMaxOverwriteSlices);
    } catch (...) {
        // An exception from the request or the wait must not leave the object subscribed, so it is
        // passed on only after unsubscribing.
        StopListening();
        throw;
    }
    StopListening();
    // Past the bound no done message reaches the object any more.
    mProjectOverwriteRunning = false;
    mSequenceOverwriteRunning = false;
    // One refresh is enough even when both the project and the sequence were overwritten. An
    // overwrite that was still running when the slices ran out counts too.
    if (mProjectOverwriteHappened || mSequenceOverwriteHappened)
        kelcore::messaging::PostMessageToUIThread(
            LT::kStation_TestAutomation, LT::AutomationRefreshProjectObject(), false);
    return result;
}

bool VideoStoryObject::SwitchToListView()
{
    return PostUICommand(kListViewCommand);
}

bool VideoStoryObject::SwitchToBlockView()
{
    return PostUICommand(kBlockViewCommand);
}

bool VideoStoryObject::ShowStoryAssetView()
{
    return PostUICommand(kStoryAssetViewCommand);
}

bool VideoStoryObject::SelectChapter(int chapter)
{
    LT::SelectVSChapter message;
    message.mChapter = chapter;
    // Sent without a result pointer, so the method returns true whether or not the chapter exists.
    kelcore::messaging::BroadcastMessage(LT::kStation_VideoStory, message);
    return true;
}

bool VideoStoryObject::AddChapter()
{
    return PostUICommand(kAddChapterCommand);
}

bool VideoStoryObject::DeleteChapter(int chapter)
{
    LT::DeleteVSChapter message;
    message.mChapter = chapter;
    // False can mean that the handler refused or that no handler answered; the same holds for the
    // other edits sent through Ask.
    return Ask(message);
}

bool VideoStoryObject::UpdateChapterTitle(int chapter, kelcore::UTF16String const& title)
{
    // An empty title is refused here, and the host gets no message.
    if (title.empty())
        return false;
    LT::UpdateChapterTitle message;
    message.mChapter = chapter;
    message.mTitle = title;
    return Ask(message);
}

bool VideoStoryObject::SetChapterVisible(int chapter, bool visible)
{
    LT::UpdateChapterVisibility message;
    message.mChapter = chapter;
    message.mVisible = visible;
    return Ask(message);
}

bool VideoStoryObject::SetTitleClipVisible(int chapter, bool visible)
{
    LT::UpdateTitleClipVisibility message;
    message.mChapter = chapter;
    message.mVisible = visible;
    return Ask(message);
}

bool VideoStoryObject::RepositionChapter(unsigned int chapter, int position)
{
    LT::RepositionChapter message;
    message.mChapter = chapter;
    message.mPosition = position;
    return Ask(message);
}

bool VideoStoryObject::RepositionClip(unsigned int first, unsigned int second, unsigned int third, int fourth)
{
    LT::RepositionClip message;
    message.mFirst = first;
    message.mSecond = second;
    message.mThird = third;
    message.mFourth = fourth;
    return Ask(message);
}

bool VideoStoryObject::ProcessVideoStory()
{
    LT::ProcessVideoStory message;
    return Ask(message);
}

bool VideoStoryObject::ProcessVideoStoryChapter(unsigned int chapter)
{
    // A chapter of 4294967295 therefore arrives as -1.
    LT::ProcessVideoStoryChapter message;
    // The same 32 bits in the message's signed field.
    message.mChapter = static_cast<std::int32_t>(chapter);
    return Ask(message);
}

bool VideoStoryObject::ChangeChapterMood(unsigned int chapter, unsigned int mood)
{
    LT::ChangeChapterMood message;
    message.mChapter = chapter;
    message.mMood = mood;
    return Ask(message);
}

bool VideoStoryObject::UpdateChapterMood(unsigned int first, unsigned int second, unsigned int third)
{
    LT::UpdateChapterMood message;
    message.mFirst = first;
    message.mSecond = second;
    message.mThird = third;
    return Ask(message);
}

bool VideoStoryObject::ExitVideoStory()
{
    return PostUICommand(kExitCommand);
}

bool VideoStoryObject::PublishToTimeline()
{
    // The story must be processed before it is saved to the timeline. If the handler answers
    // false, or there is none, the save command is not posted.
    if (!ProcessVideoStory())
        return false;
    return PostUICommand(kSaveToTimelineCommand);
}

int VideoStoryObject::GetNumberOfChapters()
{
    LT::GetNumberOfChapters message;
    // The result type is named because Ask defaults to bool, while this message is answered with a
    // number. A count of 0 can also mean that no handler answered.
    return Ask<LT::GetNumberOfChapters, std::int32_t>(message);
}

int VideoStoryObject::GetNumberOfAssets()
{
    LT::GetNumberOfAssets message;
    return Ask<LT::GetNumberOfAssets, std::int32_t>(message);
}

int VideoStoryObject::GetNumberOfClips(unsigned int chapter)
{
    LT::GetNumberOfClips message;
    message.mChapter = chapter;
    return Ask<LT::GetNumberOfClips, std::int32_t>(message);
}

void VideoStoryObject::ListenToMessage(kelcore::messaging::Message const& message)
{
    using kelcore::messaging::MessageCast;
    // Called for messages on both overwrite stations; types other than these four are ignored.
    // Project and sequence have separate flags, so the end of one overwrite does not end the wait
    // for the other. After a project start and its done message, running is false and happened is
    // still true.
    if (MessageCast<LT::OverwriteProjectWithNewSettings>(message)) {
        mProjectOverwriteRunning = true;
        mProjectOverwriteHappened = true;
    } else if (MessageCast<LT::DoneOverwriteProjectWithNewSettings>(message)) {
        mProjectOverwriteRunning = false;
    } else if (MessageCast<LT::OverwriteSequenceWithNewSettings>(message)) {
        mSequenceOverwriteRunning = true;
        mSequenceOverwriteHappened = true;
    } else if (MessageCast<LT::DoneOverwriteSequenceWithNewSettings>(message)) {
        mSequenceOverwriteRunning = false;
    }
}

}  // namespace KVR::DOM
