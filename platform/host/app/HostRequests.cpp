/*
 * Turns a request given as a name and string arguments into a typed message, broadcast to the
 * script manager's station. Raise finds the name in a table whose rows hold the allowed argument
 * counts and the function that builds and sends the message. That function returns false, with
 * nothing sent, when an argument does not parse. Queries take the same path but carry a place for
 * an answer, which is logged and not returned.
 */
#include "app/HostRequests.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <functional>

#include <boost/make_shared.hpp>

#include "base/HostLog.h"
#include "kelcore/messaging/Station.h"
#include "kelcore/utility/StringConversion.h"
#include "lt/PeerRequestMessages.h"
#include "lt/Stations.h"

namespace host {
namespace {

using Arguments = std::vector<std::string>;

// Takes a decimal int that fills the rest of the text: "12x" fails, while leading blanks and a
// sign pass because strtol accepts them. On failure value is left alone.
bool Whole(std::string const& text, int& value)
{
    if (text.empty())
        return false;
    char* end = nullptr;
    // strtol does not clear errno on success, so an old ERANGE would make a good number fail.
    errno = 0;
    long const parsed = std::strtol(text.c_str(), &end, 10);
    // Where long has 64 bits, 3000000000 parses without ERANGE, so the int limits are tested as
    // well.
    if (*end != '\0' || errno == ERANGE || parsed < INT_MIN || parsed > INT_MAX)
        return false;
    value = static_cast<int>(parsed);
    return true;
}

// Appends as it goes, so after a failure numbers still holds those before the bad one; the callers
// then drop their message.
bool Numbers(Arguments const& arguments, std::vector<int>& numbers)
{
    for (std::string const& argument : arguments) {
        int value = 0;
        if (!Whole(argument, value))
            return false;
        numbers.push_back(value);
    }
    return true;
}

kelcore::UTF16String Text(Arguments const& arguments)
{
    return kelcore::utility::UTF8to16(arguments.empty() ? std::string() : arguments.front());
}

void Send(kelcore::messaging::Message const& message)
{
    kelcore::messaging::BroadcastMessage(LT::kStation_ScriptManager, message);
}

template <class Message>
bool Plain(Arguments const&)
{
    Send(Message());
    return true;
}

// One text field, the request's argument.
template <class Message, kelcore::UTF16String Message::*Field>
bool WithText(Arguments const& arguments)
{
    Message message;
    message.*Field = Text(arguments);
    Send(message);
    return true;
}

bool Notification(Arguments const& arguments)
{
    LT::SendGNSUserNotification message;
    message.mEvent = arguments.empty() ? std::string() : arguments.front();
    Send(message);
    return true;
}

// Media ids, then for a manual job its parameters after "--".
bool ManualJob(Arguments const& arguments)
{
    LT::DoMVRManualJobMsg message;
    auto ids = boost::make_shared<std::vector<int>>();
    Arguments numbers;
    std::size_t next = 0;
    for (; next < arguments.size() && arguments[next] != "--"; ++next)
        numbers.push_back(arguments[next]);
    // For "3", "7", "--", "fast" the ids are 3 and 7 and the parameter is "fast". A word that is
    // no number before the "--" refuses the whole job.
    if (!Numbers(numbers, *ids))
        return false;
    // Steps over the "--". Without one, next already equals the size and goes one past it, which
    // the < test copes with but a != test would not.
    for (++next; next < arguments.size(); ++next)
        message.mParameters.push_back(kelcore::utility::UTF8to16(arguments[next]));
    message.mMediaIDs = ids;
    Send(message);
    return true;
}

bool Slideshow(Arguments const& arguments)
{
    LT::DoDHSlideshowMsg message;
    auto ids = boost::make_shared<std::vector<int>>();
    if (!Numbers(arguments, *ids))
        return false;
    message.mMediaIDs = ids;
    Send(message);
    return true;
}

bool LabelFaces(Arguments const& arguments)
{
    LT::SRDLabelFaces message;
    if (!Numbers(arguments, message.mFaceIDs))
        return false;
    Send(message);
    return true;
}

template <class Message>
bool Query(Arguments const&)
{
    bool answer = false;
    Message message;
    // Points at a local, so a listener must answer within Send and not keep the pointer. If none
    // answers, false is logged.
    message.mAnswer = &answer;
    Send(message);
    HostLog::Instance().Record("host::HostRequests::Answer", {Message::kTypeName, answer ? "true" : "false"});
    return true;
}

bool PathQuery(Arguments const&)
{
    LT::GetDHAppPathViaTR message;
    // The text is created up front, so it can be read after Send even if no listener wrote to it;
    // it is then empty.
    message.mAnswer = boost::make_shared<kelcore::UTF16String>();
    Send(message);
    HostLog::Instance().Record("host::HostRequests::Answer",
        {LT::GetDHAppPathViaTR::kTypeName, kelcore::utility::UTF16toStdString(*message.mAnswer)});
    return true;
}

struct Request {
    char const* name;
    std::size_t fewest;  // arguments it needs at least
    std::size_t most;    // and at most
    std::function<bool(Arguments const&)> raise;
};

// The largest size_t, so the upper limit in Raise refuses nothing.
std::size_t const kAny = static_cast<std::size_t>(-1);

// Built on the first call and never freed. A new request needs one row here, and Names lists the
// rows in this order.
std::vector<Request> const& Requests()
{
    static auto* requests = new std::vector<Request> {
        {"OpenSlideShow", 1, 1, &WithText<LT::OpenSlideShow, &LT::OpenSlideShow::mPath>},
        {"LaunchSRD", 0, 0, &Plain<LT::LaunchSRD>},
        {"LaunchSRDEditor", 1, 1, &WithText<LT::LaunchSRDEditor, &LT::LaunchSRDEditor::mFile>},
        {"LaunchKODWelcomeScreen", 0, 0, &Plain<LT::LaunchKODWelcomeScreen>},
        {"SendGNSUserNotification", 1, 1, &Notification},
        {"SendSyncLimboNotificationToPeers", 0, 0, &Plain<LT::SendSyncLimboNotificationToPeers>},
        {"DoMVRManualJobMsg", 1, kAny, &ManualJob},
        {"DoDHSlideshowMsg", 1, kAny, &Slideshow},
        {"SendMessageToMVR", 1, 1, &WithText<LT::SendMessageToMVR, &LT::SendMessageToMVR::mBody>},
        {"SendMessageToKODWelcomeScreen", 1, 1,
            &WithText<LT::SendMessageToKODWelcomeScreen, &LT::SendMessageToKODWelcomeScreen::mBody>},
        {"SendMessageToSRDWelcomeScreen", 1, 1,
            &WithText<LT::SendMessageToSRDWelcomeScreen, &LT::SendMessageToSRDWelcomeScreen::mBody>},
        {"SendMessageToDristelHoardex", 1, 1,
            &WithText<LT::SendMessageToDristelHoardex, &LT::SendMessageToDristelHoardex::mBody>},
        {"IsMVRRunning", 0, 0, &Query<LT::IsMVRRunning>},
        {"IsSRDHoardexRunning", 0, 0, &Query<LT::IsSRDHoardexRunning>},
        {"GetDHAppPathViaTR", 0, 0, &PathQuery},
        {"SRDLabelFaces", 1, kAny, &LabelFaces},
    };
    return *requests;
}

}  // namespace

std::vector<std::string> HostRequests::Names()
{
    std::vector<std::string> names;
    for (Request const& request : Requests())
        names.push_back(request.name);
    return names;
}

// Writes error only when it returns false; a caller's earlier text stays on success.
bool HostRequests::Raise(std::string const& name, std::vector<std::string> const& arguments, std::string& error)
{
    for (Request const& request : Requests()) {
        if (name != request.name)
            continue;
        std::vector<std::string> logged {name};
        logged.insert(logged.end(), arguments.begin(), arguments.end());
        // Recorded before the arguments are checked, so refused requests show in the log too;
        // unknown names do not.
        HostLog::Instance().Record("host::HostRequests::Raise", logged);
        // The counts are tested first, so a raise function runs only with a number of arguments
        // its row allows.
        if (arguments.size() < request.fewest || arguments.size() > request.most || !request.raise(arguments)) {
            error = "the request " + name + " does not take these arguments";
            return false;
        }
        return true;
    }
    error = "no host request is named " + name;
    return false;
}

}  // namespace host
