// Round trip of a small "Vorlang" request with a "Result" reply between two processes
// through the messaging endpoints, against a bare Unix-socket ping-pong of the same bytes.
// The peer answers from its handler while it pumps in a loop; the sender pumps until its
// reply handler has run.
#include "TressilTalk.h"
#include "TressilTalkContext.h"
#include "TressilTalkInitTerm.h"
#include "TressilTalkMessage.h"
#include "TressilTalkMsgHandler.h"
#include "TressilTalkSpecifier.h"

#include <benchmark/benchmark.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <string>

using VlObjects::SoString;
using VlObjects::TressilTalk;
using Message = VlObjects::TressilTalk::Message;

namespace {

const char* const kPeerName = "benchpeer-1.0";
const char* const kOwnName = "bench-1.0";

class AnswerHandler : public TressilTalk::MsgHandler {
public:
    long handleMessage(int, Message&, SoString* result) override
    {
        if (result != nullptr)
            result->assign("42");
        return 0;
    }
};

// Counts the replies bound to one serial.
class ReplyHandler : public TressilTalk::MsgHandler {
public:
    ReplyHandler(unsigned long serial, std::atomic<int>* replies) : mSerial(serial), mReplies(replies) {}
    long handleMessage(int, Message&, SoString*) override
    {
        ++*mReplies;
        return 0;
    }
    SoString getMsgType() const override { return SoString("Result"); }
    unsigned long getSerialNumber() const override { return mSerial; }

private:
    unsigned long mSerial;
    std::atomic<int>* mReplies;
};

Message makeRequest()
{
    Message message;
    message.mTarget.assign(kPeerName);
    message.mBody.assign("answer()");
    message.mResponseRequest.assign("Result");
    return message;
}

// The peer: pumps without pause until its parent goes.
[[noreturn]] void runPeer()
{
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    TressilTalk::InitTerm::init(SoString(kPeerName), true);
    new TressilTalk(kPeerName, new AnswerHandler(), true, nullptr);
    while (true)
        TressilTalk::pump(TressilTalk::kBoth, nullptr);
}

[[noreturn]] void runEcho(int fd)
{
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    char buffer[65536];
    while (true) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n <= 0)
            _exit(0);
        if (write(fd, buffer, std::size_t(n)) != n)
            _exit(1);
    }
}

TressilTalk* gOwn = nullptr;
int gSocket = -1;
std::string gBytes;

void BM_EndpointRoundTrip(benchmark::State& state)
{
    std::atomic<int> replies{0};
    for (auto _ : state) {
        Message message = makeRequest();
        message.mSerialNumber = gOwn->getContext()->getNextSerialNumber();
        const int before = replies.load();
        gOwn->changeHandler(new ReplyHandler(message.mSerialNumber, &replies));
        if (!gOwn->send(message, false, 0, nullptr)) {
            state.SkipWithError("not handed over");
            return;
        }
        while (replies.load() == before)
            TressilTalk::pump(TressilTalk::kBoth, nullptr);
    }
    state.counters["msgs/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_BareSocketPingPong(benchmark::State& state)
{
    std::string back(gBytes.size(), '\0');
    for (auto _ : state) {
        if (write(gSocket, gBytes.data(), gBytes.size()) != ssize_t(gBytes.size())) {
            state.SkipWithError("write");
            return;
        }
        std::size_t got = 0;
        while (got < back.size()) {
            const ssize_t n = read(gSocket, &back[got], back.size() - got);
            if (n <= 0) {
                state.SkipWithError("read");
                return;
            }
            got += std::size_t(n);
        }
    }
    state.counters["msgs/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

BENCHMARK(BM_EndpointRoundTrip)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_BareSocketPingPong)->UseRealTime()->MinTime(2.0);

}  // namespace

int main(int argc, char** argv)
{
    char folder[] = "/tmp/endpoint_bench.XXXXXX";
    if (mkdtemp(folder) == nullptr)
        return 1;
    setenv("HOME", folder, 1);
    setenv("XDG_RUNTIME_DIR", folder, 1);
    // Children first, before this process has any thread.
    int pair[2];
    if (socketpair(AF_UNIX, SOCK_STREAM, 0, pair) != 0)
        return 1;
    const pid_t echo = fork();
    if (echo == 0) {
        close(pair[0]);
        runEcho(pair[1]);
    }
    close(pair[1]);
    gSocket = pair[0];
    const pid_t peer = fork();
    if (peer == 0)
        runPeer();

    TressilTalk::InitTerm::init(SoString(kOwnName), true);
    gOwn = new TressilTalk(kOwnName, nullptr, true, nullptr);
    // The bare case carries the same bytes as one request.
    Message sample = makeRequest();
    sample.mSender.assign(kOwnName);
    sample.mSerialNumber = 1;
    SoString text;
    sample.writeToString(text);
    gBytes.assign(text.text(), std::size_t(text.length()));
    // Wait until the peer's endpoint takes messages.
    for (int i = 0; i < 500 && !TressilTalk::Specifier(kPeerName, false).isRunning(); ++i)
        usleep(10000);

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf("message bytes: %zu\n", gBytes.size());

    kill(peer, SIGKILL);
    kill(echo, SIGKILL);
    waitpid(peer, nullptr, 0);
    waitpid(echo, nullptr, 0);
    TressilTalk::InitTerm::exit();
    return 0;
}
