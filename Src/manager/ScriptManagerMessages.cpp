// What the script manager does with the host's messages on its stations.
#include "PeerQueries.h"
#include "ScriptManager.h"
#include "TressilTalk.h"
#include "VlScript/Engine.h"
#include "kelcore/messaging/TypedMessage.h"
#include "lt/PeerRequestMessages.h"
#include "vcw/CatalogueMessages.h"
#include "yrl/ApplicationMessages.h"

namespace VN {

// Tries the message against one type after another, and the first match alone is handled; a
// message of a type not in the chain is ignored. The work is done inside this call, so the answer
// to a query is in its storage when the call returns.
void ScriptManager::ListenToMessage(kelcore::messaging::Message const& message)
{
    using kelcore::messaging::MessageCast;
    if (MessageCast<YRL::ApplicationIdleMessage>(message)) {
        // The pump comes before the engine test, so messages still move when there is no engine to
        // give idle time to.
        VlObjects::TressilTalk::pump(VlObjects::TressilTalk::kBoth, nullptr);
        if (mScriptEngine)
            mScriptEngine->idle();
    } else if (auto const* slideShow = MessageCast<LT::OpenSlideShow>(message)) {
        OnOpenSlideShow(slideShow->mPath);
    } else if (MessageCast<LT::LaunchSRD>(message)) {
        OnLaunchSRD();
    } else if (auto const* editor = MessageCast<LT::LaunchSRDEditor>(message)) {
        // The hook takes the file name by value and so works on its own copy, whatever becomes of
        // the message.
        OnLaunchSRDEditor(editor->mFile);
    } else if (MessageCast<LT::LaunchKODWelcomeScreen>(message)) {
        OnLaunchKODWelcomeScreen();
    } else if (MessageCast<YRL::ApplicationSuspendedMessage>(message)) {
        OnApplicationSuspended();
    } else if (auto const* notification = MessageCast<LT::SendGNSUserNotification>(message)) {
        OnSendGNSUserNotification(notification->mEvent);
    } else if (MessageCast<LT::SendSyncLimboNotificationToPeers>(message)) {
        OnSendSyncLimboNotificationToPeers();
    } else if (auto const* job = MessageCast<LT::DoMVRManualJobMsg>(message)) {
        // The id list is shared with the message through its pointer, while the parameters are
        // copied.
        OnDoMVRManualJobMsg(job->mMediaIDs, job->mParameters, job->mFirst, job->mSecond);
    } else if (auto const* media = MessageCast<LT::DoDHSlideshowMsg>(message)) {
        OnSendMediaToDHSlideShow(media->mMediaIDs);
    } else if (auto const* mvr = MessageCast<LT::SendMessageToMVR>(message)) {
        OnSendMessageToMVR(mvr->mBody);
    } else if (auto const* welcome = MessageCast<LT::SendMessageToKODWelcomeScreen>(message)) {
        OnSendMessageToKODWS(welcome->mBody);
    } else if (auto const* launcher = MessageCast<LT::SendMessageToSRDWelcomeScreen>(message)) {
        OnSendMessageToSRDWS(launcher->mBody);
    } else if (auto const* catalogue = MessageCast<LT::SendMessageToDristelHoardex>(message)) {
        OnSendMessageToDristelHoardex(catalogue->mBody);
    } else if (auto const* wrapped = MessageCast<VCW::SendMessageToDristelHoardex>(message)) {
        // The catalogue module has its own message type for this request; both types end in the
        // same hook.
        OnSendMessageToDristelHoardex(wrapped->mBody);
    } else if (auto const* mvrQuery = MessageCast<LT::IsMVRRunning>(message)) {
        // A query without storage for its answer gets none.
        if (mvrQuery->mAnswer)
            *mvrQuery->mAnswer = IsMVRRunning();
    } else if (auto const* catalogueQuery = MessageCast<LT::IsSRDHoardexRunning>(message)) {
        if (catalogueQuery->mAnswer)
            *catalogueQuery->mAnswer = IsSRDHoardexRunning();
    } else if (auto const* pathQuery = MessageCast<LT::GetDHAppPathViaTR>(message)) {
        // The local pointer shares ownership of the storage, so the string outlives the path query
        // even if the asker lets go of it meanwhile.
        if (boost::shared_ptr<kelcore::UTF16String> const answer = pathQuery->mAnswer)
            *answer = GetDHAppPathViaTR();
    } else if (auto const* faces = MessageCast<LT::SRDLabelFaces>(message)) {
        // The ids are copied into the hook's by-value parameter.
        OnSRDLabelPeople(faces->mFaceIDs);
    }
}

}  // namespace VN
