/*
 * Declares plain message types in two groups: requests, which carry their data one way, and
 * queries, which also carry a place for the answer. A query's sender provides that place before
 * the broadcast and reads it afterwards, so the receiver must fill it during the broadcast. Most
 * payloads are held by value; id lists of the job requests and the path answer are held through
 * shared pointers.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "kelcore/UTF16String.h"
#include "kelcore/messaging/TypedMessage.h"

// The host's requests to its scripting layer about the product family's other applications,
// broadcast on LT::kStation_ScriptManager, and the queries the scripting layer answers in place.
namespace LT {

struct OpenSlideShow : kelcore::messaging::TypedMessage<OpenSlideShow> {
    static constexpr char const* kTypeName = "LT::OpenSlideShow";
    kelcore::UTF16String mPath;
};

struct LaunchSRD : kelcore::messaging::TypedMessage<LaunchSRD> {
    static constexpr char const* kTypeName = "LT::LaunchSRD";
};

struct LaunchSRDEditor : kelcore::messaging::TypedMessage<LaunchSRDEditor> {
    static constexpr char const* kTypeName = "LT::LaunchSRDEditor";
    kelcore::UTF16String mFile;
};

struct LaunchKODWelcomeScreen : kelcore::messaging::TypedMessage<LaunchKODWelcomeScreen> {
    static constexpr char const* kTypeName = "LT::LaunchKODWelcomeScreen";
};

// The event is a narrow string, unlike the UTF-16 texts of the other requests, so a sender holding
// UTF-16 must convert it.
struct SendGNSUserNotification : kelcore::messaging::TypedMessage<SendGNSUserNotification> {
    static constexpr char const* kTypeName = "LT::SendGNSUserNotification";
    std::string mEvent;
};

struct SendSyncLimboNotificationToPeers : kelcore::messaging::TypedMessage<SendSyncLimboNotificationToPeers> {
    static constexpr char const* kTypeName = "LT::SendSyncLimboNotificationToPeers";
};

struct DoMVRManualJobMsg : kelcore::messaging::TypedMessage<DoMVRManualJobMsg> {
    static constexpr char const* kTypeName = "LT::DoMVRManualJobMsg";
    // Null unless the sender sets it, which is different from an empty list; a receiver has to
    // allow for both. Copies of the message share the one vector, so a change made through one
    // copy shows in the others.
    boost::shared_ptr<std::vector<int>> mMediaIDs;
    std::vector<kelcore::UTF16String> mParameters;
    int mFirst = 0;
    int mSecond = 0;
};

// Holds its ids in the same way as DoMVRManualJobMsg, with the same need for a null test, but has
// no parameters or numbers beside them.
struct DoDHSlideshowMsg : kelcore::messaging::TypedMessage<DoDHSlideshowMsg> {
    static constexpr char const* kTypeName = "LT::DoDHSlideshowMsg";
    boost::shared_ptr<std::vector<int>> mMediaIDs;
};

// This and the next three types have the same shape and differ in type and type name alone. The
// receiver is chosen by the type, not by anything in the body.
struct SendMessageToMVR : kelcore::messaging::TypedMessage<SendMessageToMVR> {
    static constexpr char const* kTypeName = "LT::SendMessageToMVR";
    kelcore::UTF16String mBody;
};

struct SendMessageToKODWelcomeScreen : kelcore::messaging::TypedMessage<SendMessageToKODWelcomeScreen> {
    static constexpr char const* kTypeName = "LT::SendMessageToKODWelcomeScreen";
    kelcore::UTF16String mBody;
};

struct SendMessageToSRDWelcomeScreen : kelcore::messaging::TypedMessage<SendMessageToSRDWelcomeScreen> {
    static constexpr char const* kTypeName = "LT::SendMessageToSRDWelcomeScreen";
    kelcore::UTF16String mBody;
};

struct SendMessageToDristelHoardex : kelcore::messaging::TypedMessage<SendMessageToDristelHoardex> {
    static constexpr char const* kTypeName = "LT::SendMessageToDristelHoardex";
    kelcore::UTF16String mBody;
};

// The answer is written through the pointer; a message without storage gets no answer.
struct IsMVRRunning : kelcore::messaging::TypedMessage<IsMVRRunning> {
    static constexpr char const* kTypeName = "LT::IsMVRRunning";
    // A raw pointer to the sender's variable, which must outlive the broadcast. Give the variable
    // a starting value: if nobody answers, it stays as it was.
    bool* mAnswer = nullptr;
};

struct IsSRDHoardexRunning : kelcore::messaging::TypedMessage<IsSRDHoardexRunning> {
    static constexpr char const* kTypeName = "LT::IsSRDHoardexRunning";
    bool* mAnswer = nullptr;
};

struct GetDHAppPathViaTR : kelcore::messaging::TypedMessage<GetDHAppPathViaTR> {
    static constexpr char const* kTypeName = "LT::GetDHAppPathViaTR";
    // The sender has to allocate the string beforehand. A receiver that put a new pointer into its
    // own copy of the message would not reach the sender, whereas writing into the shared string
    // does.
    boost::shared_ptr<kelcore::UTF16String> mAnswer;
};

struct SRDLabelFaces : kelcore::messaging::TypedMessage<SRDLabelFaces> {
    static constexpr char const* kTypeName = "LT::SRDLabelFaces";
    // Held by value, so each copy of the message has its own list and an empty list is the only
    // way to say none.
    std::vector<int> mFaceIDs;
};

}  // namespace LT
