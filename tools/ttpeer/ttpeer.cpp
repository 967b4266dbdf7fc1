// ttpeer: a second process for the messaging tests.
//
//   ttpeer serve NAME [--hold] [--answer TEXT [--body TEXT] [--decoy SENDER]]
//       Opens a stream under NAME (or its next free instance) and prints "READY" and the name
//       it got, or "TAKEN" when there was none. Every block received is printed as a line
//       "BLOCK" and its length, then its bytes and a line feed. --hold waits for a line on the
//       standard input before anything is taken in. --answer answers every "ping" message
//       with a "ping" whose "ECHO_REQUEST" header is TEXT (and whose body is --body); --decoy
//       sends the same answer with "DECOY" from SENDER first. Ends when the standard input
//       closes.
//   ttpeer post TARGET TEXT
//       Posts TEXT to TARGET from a stream of its own; exit status 0 when it was handed over.
//   ttpeer endpoint NAME [--code N] [--result TEXT] [--pump-ms N] [--quiet]
//       Sets messaging up under NAME and opens the main endpoint with a handler that answers
//       every request with code N (0) and the result TEXT; prints "READY" and the endpoint's
//       name, then "GOT", the kind, the type and the body of each message handled (not with
//       --quiet). Pumps every N ms (10). Lines on the standard input: "stall" stops pumping
//       and prints "STALLED", "pump" resumes it and prints "PUMPING". Ends when the standard
//       input closes.
//   ttpeer send TARGET SCRIPT [--timeout SECONDS]
//       Sends the script text to TARGET's endpoint as a peer application does, waits for the
//       reply (10 s unless told) and prints the script's result; exit status 0. An error reply
//       prints its code and text on the standard error, and no reply within the time says so;
//       both with exit status 1.
#include "BaseInterAppStream.h"
#include "TressilTalk.h"
#include "TressilTalkConstants.h"
#include "TressilTalkContext.h"
#include "TressilTalkThread.h"
#include "TressilTalkInitTerm.h"
#include "TressilTalkMessage.h"
#include "TressilTalkMsgHandler.h"
#include "TressilTalkPlatformUtils.h"
#include "TressilTalkStreamFactory.h"

#include <poll.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

using VlObjects::SoString;
using Message = VlObjects::TressilTalk::Message;

namespace {

struct Options {
    std::vector<std::string> words;
    bool hold = false;
    bool answering = false;
    std::string answer;
    std::string body;
    std::string decoy;
    long code = 0;
    std::string result;
    int pumpMs = 10;
    bool quiet = false;
    long timeoutSeconds = 10;
};

void writeAll(const char* bytes, std::size_t length)
{
    while (length > 0) {
        ssize_t n = ::write(STDOUT_FILENO, bytes, length);
        if (n <= 0)
            return;
        bytes += n;
        length -= std::size_t(n);
    }
}

void say(const std::string& line)
{
    std::string text = line + "\n";
    writeAll(text.data(), text.size());
}

// False when the standard input has closed.
bool inputOpen(int waitMs)
{
    pollfd input {STDIN_FILENO, POLLIN, 0};
    if (::poll(&input, 1, waitMs) <= 0)
        return true;
    char buffer[256];
    return ::read(STDIN_FILENO, buffer, sizeof buffer) > 0;
}

void sendAnswer(const BaseInterAppStream& stream, const Message& request, const std::string& from, const char* value,
    const std::string& body)
{
    Message answer;
    answer.mTarget = request.mSender;
    answer.mSender.assign(from.c_str());
    answer.mType.assign("ping");
    answer.setHeader("ECHO_REQUEST", value);
    answer.mBody.assign(body.c_str(), long(body.size()));
    SoString text;
    if (answer.writeToString(text))
        stream.send(request.mSender, text);
}

void answerPings(const BaseInterAppStream& stream, const SoString& texts, const Options& options)
{
    const char* next = texts.text();
    const char* const end = next + texts.length();
    while (next < end && *next != '\0') {
        Message request;
        const char* after = request.readFromString(next);
        if (after == nullptr || after <= next)
            return;
        next = after;
        if (request.mType.compare("ping") != 0)
            continue;
        if (!options.decoy.empty())
            sendAnswer(stream, request, options.decoy, "DECOY", options.body);
        sendAnswer(stream, request, stream.getName().text(), options.answer.c_str(), options.body);
    }
}

int serve(const Options& options)
{
    if (options.words.size() != 1)
        return 2;
    std::unique_ptr<BaseInterAppStream> stream(
        TressilTalkUtils::createNextAvailableInterAppStream(SoString(options.words[0].c_str())));
    if (!stream) {
        say("TAKEN");
        return 1;
    }
    say(std::string("READY ") + stream->getName().text());
    if (options.hold) {
        char c;
        if (::read(STDIN_FILENO, &c, 1) <= 0)
            return 0;
    }
    while (true) {
        if (stream->waitForMessage(20)) {
            while (stream->receive()) {
                const SoString block = stream->getMessages();
                say("BLOCK " + std::to_string(block.length()));
                writeAll(block.text(), std::size_t(block.length()));
                say("");
                if (options.answering)
                    answerPings(*stream, block, options);
            }
        }
        if (!inputOpen(0))
            return 0;
    }
}

int post(const Options& options)
{
    if (options.words.size() != 2)
        return 2;
    std::unique_ptr<BaseInterAppStream> stream(
        TressilTalkUtils::createNextAvailableInterAppStream(SoString("ttpeer-post")));
    if (!stream)
        return 1;
    const std::string& text = options.words[1];
    return stream->send(SoString(options.words[0].c_str()), SoString(text.c_str(), long(text.size()))) ? 0 : 1;
}

// Answers every request with the configured code and result, and reports what it got.
class PeerHandler : public VlObjects::TressilTalk::MsgHandler {
public:
    explicit PeerHandler(const Options& options) : mOptions(options) {}
    long handleMessage(int kind, Message& message, SoString* resultText) override
    {
        if (!mOptions.quiet)
            say("GOT " + std::to_string(kind) + " " + message.mType.text() + " " + message.mBody.text());
        if (resultText != nullptr)
            resultText->assign(mOptions.result.c_str());
        return kind == kRequest ? mOptions.code : 0;
    }

private:
    const Options& mOptions;
};

// The input commands seen so far; false when the standard input has closed.
bool readCommands(bool& pumping)
{
    pollfd input {STDIN_FILENO, POLLIN, 0};
    if (::poll(&input, 1, 0) <= 0)
        return true;
    char buffer[256];
    const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
    if (n <= 0)
        return false;
    // In their order, each acknowledged once it holds.
    std::string text(buffer, std::size_t(n));
    for (std::size_t at = 0; at < text.size();) {
        std::size_t end = text.find('\n', at);
        if (end == std::string::npos)
            end = text.size();
        const std::string command = text.substr(at, end - at);
        at = end + 1;
        if (command == "stall") {
            pumping = false;
            say("STALLED");
        } else if (command == "pump") {
            pumping = true;
            say("PUMPING");
        }
    }
    return true;
}

int endpoint(const Options& options)
{
    if (options.words.size() != 1)
        return 2;
    const SoString name(options.words[0].c_str());
    VlObjects::TressilTalk::InitTerm::init(name, true);
    auto* main = new VlObjects::TressilTalk(name.text(), new PeerHandler(options), true, nullptr);
    // Ready once the background thread answers pings as well.
    VlObjects::TressilTalkContext* context = VlObjects::TressilTalk::getSharedContext();
    for (int i = 0; i < 400 && context != nullptr && context->getThread()->getSpecifier().length() == 0; ++i)
        TressilTalkUtils::sleep(5);
    say(std::string("READY ") + main->getAppName().text());
    bool pumping = true;
    while (readCommands(pumping)) {
        if (pumping)
            VlObjects::TressilTalk::pump(VlObjects::TressilTalk::kBoth, nullptr);
        TressilTalkUtils::sleep(static_cast<unsigned long>(options.pumpMs));
    }
    VlObjects::TressilTalk::InitTerm::exit();
    return 0;
}

// Takes the reply to one request: its result, or its error code and text.
class ReplyHandler : public VlObjects::TressilTalk::MsgHandler {
public:
    explicit ReplyHandler(unsigned long& serial) : mSerial(serial) {}
    long handleMessage(int kind, Message& message, SoString*) override
    {
        if (mReplied || message.mSerialNumber != mSerial)
            return 0;
        if (kind == kResult || kind == kError || kind == kTimeout) {
            mReplied = true;
            mKind = kind;
            mText.assign(message.mBody.text(), std::size_t(message.mBody.length()));
            const SoString code = message.getUserHeaderValue(TressilTalkData::TR_ERROR_CODE);
            mCode.assign(code.text(), std::size_t(code.length()));
        }
        return 0;
    }
    bool replied() const { return mReplied; }
    int kind() const { return mKind; }
    const std::string& text() const { return mText; }
    const std::string& code() const { return mCode; }

private:
    const unsigned long& mSerial;  // set once the request is sent
    bool mReplied = false;
    int mKind = kOther;
    std::string mText;
    std::string mCode;
};

int send(const Options& options)
{
    if (options.words.size() != 2 || options.timeoutSeconds <= 0)
        return 2;
    const SoString name("ttpeer-send-1.0");
    VlObjects::TressilTalk::InitTerm::init(name, true);
    unsigned long serial = 0;
    auto* replies = new ReplyHandler(serial);
    auto* main = new VlObjects::TressilTalk(name.text(), replies, true, nullptr);
    Message request;
    request.mTarget.assign(options.words[0].c_str());
    request.mType.assign(TressilTalkData::kTypeVorlang);
    request.mResponseRequest.assign("Result Error Timeout");
    request.mTimeout = options.timeoutSeconds;
    const std::string& script = options.words[1];
    request.mBody.assign(script.c_str(), long(script.size()));
    main->send(request, false, 0, nullptr);
    serial = request.mSerialNumber;
    // The endpoint's own watch answers Timeout after the time; the deadline is a last guard.
    const double deadline = TressilTalkUtils::getUTCTimeMilliSeconds() + 1000.0 * (options.timeoutSeconds + 2);
    while (!replies->replied() && TressilTalkUtils::getUTCTimeMilliSeconds() < deadline) {
        VlObjects::TressilTalk::pump(VlObjects::TressilTalk::kBoth, nullptr);
        TressilTalkUtils::sleep(static_cast<unsigned long>(options.pumpMs));
    }
    int status = 1;
    if (replies->replied() && replies->kind() == VlObjects::TressilTalk::MsgHandler::kResult) {
        say(replies->text());
        status = 0;
    } else if (replies->replied() && replies->kind() == VlObjects::TressilTalk::MsgHandler::kError) {
        std::fprintf(stderr, "ttpeer: error %s: %s\n", replies->code().c_str(), replies->text().c_str());
    } else {
        std::fprintf(
            stderr, "ttpeer: no reply from %s within %ld s\n", options.words[0].c_str(), options.timeoutSeconds);
    }
    VlObjects::TressilTalk::InitTerm::exit();
    return status;
}

struct Mode {
    const char* name;
    int (*run)(const Options&);
};

const Mode kModes[] = {
    {"serve", serve},
    {"post", post},
    {"endpoint", endpoint},
    {"send", send},
};

bool parse(int argc, char** argv, Options& options)
{
    for (int i = 2; i < argc; ++i) {
        const std::string word = argv[i];
        const bool hasValue = i + 1 < argc;
        if (word == "--hold") {
            options.hold = true;
        } else if (word == "--answer" && hasValue) {
            options.answering = true;
            options.answer = argv[++i];
        } else if (word == "--body" && hasValue) {
            options.body = argv[++i];
        } else if (word == "--decoy" && hasValue) {
            options.decoy = argv[++i];
        } else if (word == "--code" && hasValue) {
            options.code = std::atol(argv[++i]);
        } else if (word == "--result" && hasValue) {
            options.result = argv[++i];
        } else if (word == "--pump-ms" && hasValue) {
            options.pumpMs = std::atoi(argv[++i]);
        } else if (word == "--timeout" && hasValue) {
            options.timeoutSeconds = std::atol(argv[++i]);
        } else if (word == "--quiet") {
            options.quiet = true;
        } else if (word.compare(0, 2, "--") == 0) {
            return false;
        } else {
            options.words.push_back(word);
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    // A peer never outlives the test that started it.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    std::signal(SIGPIPE, SIG_IGN);
    Options options;
    if (argc >= 2 && parse(argc, argv, options))
        for (const Mode& mode : kModes)
            if (std::strcmp(argv[1], mode.name) == 0)
                return mode.run(options);
    std::fprintf(stderr,
        "usage: ttpeer serve NAME [--hold] [--answer TEXT [--body TEXT] [--decoy SENDER]]\n"
        "       ttpeer post TARGET TEXT\n"
        "       ttpeer endpoint NAME [--code N] [--result TEXT] [--pump-ms N] [--quiet]\n"
        "       ttpeer send TARGET SCRIPT [--timeout SECONDS]\n");
    return 2;
}
