// ttdebug: a script debugger for the tests, speaking the debugger protocol to a host's backend.
//
//   ttdebug [--plan FILE] [--log FILE] [--backend NAME] [other arguments...]
//
// Sets messaging up as "vorlangkit" with the endpoint "vorlangkit#dbg", prints "READY", then
// follows the plan (TTDEBUG_PLAN when --plan is not given), one step a line:
//   expect COMMAND          waits (20 s at most) for a notification with that command
//   send COMMAND [H=V]... [| BODY]
//                           sends a request in header form and waits for its reply
//   xml TEXT                sends a request in XML form and waits for its reply
//   pause MS                pumps for MS milliseconds
// Every notification, reply and failed step is written as a line to the log (TTDEBUG_LOG when
// --log is not given) and to the standard output:
//   ARGS <arguments>
//   LAUNCH <launch options handed over by the launcher, when it launched this program>
//   NOTE <command> <header>=<value>... [TOP=<first body line>]
//   REPLY <code> <text, line feeds as \n>
//   FAIL <step>
// The backend's endpoint is the sender of the last notification, or --backend.
#include "TressilTalk.h"
#include "TressilTalkContext.h"
#include "TressilTalkInitTerm.h"
#include "TressilTalkMessage.h"
#include "TressilTalkMsgHandler.h"
#include "TressilTalkPlatformUtils.h"
#include "TressilTalkThread.h"

#include <sys/prctl.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

using VlObjects::SoString;
using Message = VlObjects::TressilTalk::Message;

namespace {

std::string gLogPath;
std::string gBackend;

void log(const std::string& line)
{
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
    if (gLogPath.empty())
        return;
    std::ofstream out(gLogPath, std::ios::app);
    out << line << "\n";
}

std::string oneLine(const std::string& text)
{
    std::string out;
    for (char c : text)
        out += c == '\n' ? std::string("\\n") : std::string(1, c);
    return out;
}

struct Note {
    std::string command;
};

struct Reply {
    long code;
    std::string text;
};

std::deque<Note> gNotes;
std::deque<Reply> gReplies;

const char* const kNoteHeaders[]
    = {"Engine", "ScriptID", "CurrentLine", "Frames", "Frame", "ErrorCode", "ErrorMessage", "Parameters", "File"};

class DebuggerHandler : public VlObjects::TressilTalk::MsgHandler {
public:
    long handleMessage(int kind, Message& message, SoString*) override
    {
        if (kind == kRequest) {
            gBackend = message.mSender.text();
            std::string command = message.getUserHeaderValue("Command").text();
            if (command.empty()) {
                // XML form: the root element names it.
                const std::string body = message.mBody.text();
                const std::size_t start = body.find('<');
                const std::size_t end = body.find_first_of(" />", start + 1);
                command = start == std::string::npos ? "?" : body.substr(start + 1, end - start - 1);
            }
            std::string line = "NOTE " + command;
            for (const char* name : kNoteHeaders) {
                const SoString value = message.getUserHeaderValue(name);
                if (value.length() > 0)
                    line += std::string(" ") + name + "=" + value.text();
            }
            const std::string body = message.mBody.text();
            if (command == "Break" || command == "Error")
                line += " TOP=" + body.substr(0, body.find('\n'));
            else if (message.getUserHeaderValue("Command").length() == 0)
                line += " XML=" + oneLine(body);
            log(line);
            gNotes.push_back(Note {command});
            return 0;
        }
        if (kind == kResult || kind == kError) {
            const long code = kind == kResult ? 0 : std::atol(message.getUserHeaderValue("Error-Code").text());
            gReplies.push_back(Reply {code, message.mBody.text()});
        }
        return 0;
    }
};

void pumpFor(int milliseconds)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    do {
        VlObjects::TressilTalk::pump(VlObjects::TressilTalk::kBoth, nullptr);
        TressilTalkUtils::sleep(5);
    } while (std::chrono::steady_clock::now() < until);
}

bool expect(const std::string& command)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < until) {
        while (!gNotes.empty()) {
            const Note note = gNotes.front();
            gNotes.pop_front();
            if (note.command == command)
                return true;
        }
        pumpFor(5);
    }
    return false;
}

bool request(VlObjects::TressilTalk* endpoint, Message& message)
{
    message.mType.assign("Debug");
    message.mTarget.assign(gBackend.c_str());
    message.mResponseRequest.assign("Result,Error");
    message.setHeader("ProtocolVersion", "4.5.6");
    gReplies.clear();
    endpoint->send(message, false, 0, nullptr);
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < until) {
        if (!gReplies.empty()) {
            const Reply reply = gReplies.front();
            gReplies.pop_front();
            log("REPLY " + std::to_string(reply.code) + " " + oneLine(reply.text));
            return true;
        }
        pumpFor(5);
    }
    return false;
}

// "send COMMAND [H=V]... [| BODY]"
bool sendHeaderForm(VlObjects::TressilTalk* endpoint, const std::string& rest)
{
    Message message;
    std::string words = rest;
    const std::size_t bar = rest.find(" | ");
    if (bar != std::string::npos) {
        words = rest.substr(0, bar);
        message.mBody.assign(rest.substr(bar + 3).c_str());
    }
    std::istringstream in(words);
    std::string command;
    in >> command;
    message.setHeader("Command", command.c_str());
    for (std::string pair; in >> pair;) {
        const std::size_t eq = pair.find('=');
        if (eq != std::string::npos)
            message.setHeader(pair.substr(0, eq).c_str(), pair.substr(eq + 1).c_str());
    }
    return request(endpoint, message);
}

bool runStep(VlObjects::TressilTalk* endpoint, const std::string& step)
{
    const std::size_t space = step.find(' ');
    const std::string verb = step.substr(0, space);
    const std::string rest = space == std::string::npos ? std::string() : step.substr(space + 1);
    if (verb == "expect")
        return expect(rest);
    if (verb == "send")
        return sendHeaderForm(endpoint, rest);
    if (verb == "xml") {
        Message message;
        message.mBody.assign(rest.c_str());
        return request(endpoint, message);
    }
    if (verb == "pause") {
        pumpFor(std::atoi(rest.c_str()));
        return true;
    }
    return step.empty() || step[0] == '#';
}

}  // namespace

int main(int argc, char** argv)
{
    // A debugger of the tests never outlives the test that started it.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    std::signal(SIGPIPE, SIG_IGN);
    const char* planEnv = std::getenv("TTDEBUG_PLAN");
    const char* logEnv = std::getenv("TTDEBUG_LOG");
    std::string plan = planEnv != nullptr ? planEnv : "";
    gLogPath = logEnv != nullptr ? logEnv : "";
    std::string arguments;
    for (int i = 1; i < argc; ++i) {
        const std::string word = argv[i];
        if (word == "--plan" && i + 1 < argc)
            plan = argv[++i];
        else if (word == "--log" && i + 1 < argc)
            gLogPath = argv[++i];
        else if (word == "--backend" && i + 1 < argc)
            gBackend = argv[++i];
        else
            arguments += (arguments.empty() ? "" : " ") + word;
    }
    log("ARGS " + arguments);

    VlObjects::TressilTalk::InitTerm::init(SoString("vorlangkit"), true);
    auto* endpoint = new VlObjects::TressilTalk("vorlangkit#dbg", new DebuggerHandler(), true, nullptr);
    VlObjects::TressilTalkContext* context = VlObjects::TressilTalk::getSharedContext();
    for (int i = 0; i < 400 && context != nullptr && context->getThread()->getSpecifier().length() == 0; ++i)
        TressilTalkUtils::sleep(5);
    log(std::string("LAUNCH ") + VlObjects::TressilTalk::getLaunchOptions().text());
    log(std::string("READY ") + endpoint->getAppName().text());

    int status = 0;
    std::ifstream steps(plan);
    for (std::string step; std::getline(steps, step);) {
        if (!runStep(endpoint, step)) {
            log("FAIL " + step);
            status = 1;
            break;
        }
    }
    log("DONE");
    pumpFor(50);
    VlObjects::TressilTalk::InitTerm::exit();
    return status;
}
