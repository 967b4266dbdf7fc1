// Round trip of a "Vorlang" request with a "Result" reply echoing its body between two
// processes through the messaging endpoints, against a libdbus peer-to-peer method call
// whose reply echoes its string argument, and a bare Unix-socket ping-pong of the request's
// bytes; at three body sizes. Then the time to handle messages posted to one endpoint
// before it pumps, at three queue lengths.
// The peer answers from its handler while it pumps in a loop; the sender pumps until its
// reply handler has run.
#include "TressilTalk.h"
#include "TressilTalkContext.h"
#include "TressilTalkInitTerm.h"
#include "TressilTalkMessage.h"
#include "TressilTalkMsgHandler.h"
#include "TressilTalkSpecifier.h"

#include <benchmark/benchmark.h>
#include <dbus/dbus.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

using VlObjects::SoString;
using VlObjects::TressilTalk;
using Message = VlObjects::TressilTalk::Message;

namespace {

const char* const kPeerName = "benchpeer-1.0";
const char* const kOwnName = "bench-1.0";
const char* const kSinkName = "benchsink-1.0";
const char* const kDBusSocketName = "/dbus-peer";
const char* const kDBusPath = "/vn/bench";
const char* const kDBusInterface = "vn.Bench";
const char* const kDBusMethod = "Echo";
// A D-Bus call without a reply fails after 10 s instead of hanging the bench.
const int kDBusCallTimeoutMs = 10000;
const int kPeerWaitRounds = 500;
const useconds_t kPeerWaitStepUs = 10000;
// The body sizes are 232, 65536 and 1048576 bytes. Finalize looks results up by these same
// constants, so a size registered below but missing there is measured yet not compared.
const long kSmallBody = 232;
const long kMediumBody = 64L << 10;
const long kLargeBody = 1L << 20;

std::string bodyOf(long size)
{
    return std::string(static_cast<std::size_t>(size), 'x');
}

// Sends the body back as the result, and does so only when the caller passes a place for one.
class EchoHandler : public TressilTalk::MsgHandler {
public:
    long handleMessage(int, Message& message, SoString* result) override
    {
        if (result != nullptr)
            *result = message.mBody;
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
    // Type and serial together bind the handler to one reply; a late reply to an earlier request
    // carries another serial and is not counted.
    SoString getMsgType() const override { return SoString("Result"); }
    unsigned long getSerialNumber() const override { return mSerial; }

private:
    unsigned long mSerial;
    std::atomic<int>* mReplies;
};

// Counts every message the queued endpoint handles.
class CountingHandler : public TressilTalk::MsgHandler {
public:
    // The counter is a local of BM_QueuedMessages, so the endpoint that owns this handler must be
    // deleted before that function returns.
    explicit CountingHandler(long* handled) : mHandled(handled) {}
    long handleMessage(int, Message&, SoString*) override
    {
        ++*mHandled;
        return 0;
    }

private:
    long* mHandled;
};

// Leaves the serial number and the sender unset; callers that need them fill them in afterwards.
Message makeRequest(const char* target, const std::string& body, const char* responseRequest)
{
    Message message;
    message.mTarget.assign(target);
    message.mBody.assign(body.data(), static_cast<long>(body.size()));
    message.mResponseRequest.assign(responseRequest);
    return message;
}

// The peer: pumps without pause until its parent goes.
[[noreturn]] void runPeer()
{
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    TressilTalk::InitTerm::init(SoString(kPeerName), true);
    // Never deleted: the loop below does not end, and the process goes by SIGKILL.
    new TressilTalk(kPeerName, new EchoHandler(), true, nullptr);
    while (true)
        TressilTalk::pump(TressilTalk::kBoth, nullptr);
}

[[noreturn]] void runEcho(int fd)
{
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    // Messages larger than the buffer are echoed piece by piece; a request with a 1 MiB body needs
    // at least 16 reads of 65536 bytes.
    std::vector<char> buffer(65536);
    while (true) {
        const ssize_t n = read(fd, buffer.data(), buffer.size());
        if (n <= 0)
            _exit(0);
        // On this blocking socket a write returns short only when something went wrong, so a
        // partial write ends the process.
        if (write(fd, buffer.data(), std::size_t(n)) != n)
            _exit(1);
    }
}

// The libdbus peer: a server that takes one connection and answers each call with its
// own string argument.
DBusWatch* gServerWatch = nullptr;
// Set by takeConnection, which ends the accepting loop in runDBusPeer.
DBusConnection* gServed = nullptr;

DBusHandlerResult echoCall(DBusConnection* connection, DBusMessage* call, void*)
{
    // NOT_YET_HANDLED lets libdbus pass other messages on to its default handling, which includes
    // noticing the disconnect.
    if (!dbus_message_is_method_call(call, kDBusInterface, kDBusMethod))
        return DBUS_HANDLER_RESULT_NOT_YET_HANDLED;
    const char* body = nullptr;
    DBusMessageIter args;
    if (!dbus_message_iter_init(call, &args) || dbus_message_iter_get_arg_type(&args) != DBUS_TYPE_STRING)
        return DBUS_HANDLER_RESULT_NOT_YET_HANDLED;
    // The string still belongs to the call message, and appending copies it into the reply, so the
    // call must live until then.
    dbus_message_iter_get_basic(&args, &body);
    DBusMessage* reply = dbus_message_new_method_return(call);
    dbus_message_append_args(reply, DBUS_TYPE_STRING, &body, DBUS_TYPE_INVALID);
    // This only queues the reply; the dispatch loop in runDBusPeer writes it out.
    dbus_connection_send(connection, reply, nullptr);
    dbus_message_unref(reply);
    return DBUS_HANDLER_RESULT_HANDLED;
}

void takeConnection(DBusServer*, DBusConnection* connection, void*)
{
    // libdbus drops a new connection on which the callback takes no reference.
    dbus_connection_ref(connection);
    dbus_connection_set_exit_on_disconnect(connection, FALSE);
    dbus_connection_add_filter(connection, echoCall, nullptr, nullptr);
    gServed = connection;
}

// Remembers an enabled watch for the polling loop. FALSE would tell libdbus that memory ran out.
dbus_bool_t addWatch(DBusWatch* watch, void*)
{
    if (dbus_watch_get_enabled(watch))
        gServerWatch = watch;
    return TRUE;
}

void removeWatch(DBusWatch* watch, void*)
{
    if (gServerWatch == watch)
        gServerWatch = nullptr;
}

[[noreturn]] void runDBusPeer(const std::string& address)
{
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    DBusError error;
    dbus_error_init(&error);
    DBusServer* server = dbus_server_listen(address.c_str(), &error);
    if (server == nullptr)
        _exit(1);
    dbus_server_set_new_connection_function(server, takeConnection, nullptr, nullptr);
    // libdbus hands its existing watches to addWatch during this call, so gServerWatch is set
    // before the loop below first tests it.
    dbus_server_set_watch_functions(server, addWatch, removeWatch, nullptr, nullptr, nullptr);
    while (gServed == nullptr) {
        if (gServerWatch == nullptr)
            _exit(1);
        pollfd entry = {dbus_watch_get_unix_fd(gServerWatch), POLLIN, 0};
        // An interrupted poll returns -1 and is simply tried again. Handling the watch accepts the
        // connection and leads to takeConnection.
        if (poll(&entry, 1, -1) > 0)
            dbus_watch_handle(gServerWatch, DBUS_WATCH_READABLE);
    }
    // Blocks for traffic and runs echoCall from here; it returns false once the connection is
    // closed and its last message dispatched.
    while (dbus_connection_read_write_dispatch(gServed, -1)) {}
    _exit(0);
}

TressilTalk* gOwn = nullptr;
DBusConnection* gDBus = nullptr;
int gSocket = -1;

// Times a request from its making to the run of its reply handler, one request at a time.
void BM_EndpointRoundTrip(benchmark::State& state)
{
    const std::string body = bodyOf(state.range(0));
    std::atomic<int> replies {0};
    for (auto _ : state) {
        Message message = makeRequest(kPeerName, body, "Result");
        // The serial is drawn here because the reply handler has to know it before the request
        // leaves.
        message.mSerialNumber = gOwn->getContext()->getNextSerialNumber();
        const int before = replies.load();
        // Installed before the send, so that the reply finds its handler however soon it comes.
        gOwn->changeHandler(new ReplyHandler(message.mSerialNumber, &replies));
        if (!gOwn->send(message, false, 0, nullptr)) {
            state.SkipWithError("not handed over");
            return;
        }
        // Pumps without sleeping, so no sleep slice is added to the measured time. There is no
        // time limit: a peer that stops answering keeps the loop going.
        while (replies.load() == before)
            TressilTalk::pump(TressilTalk::kBoth, nullptr);
    }
    // Counts round trips, not single messages: a request and its reply are one iteration. The rate
    // is taken over wall time, since the benchmark is registered with UseRealTime.
    state.counters["msgs/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_DBusPeerRoundTrip(benchmark::State& state)
{
    const std::string body = bodyOf(state.range(0));
    const char* text = body.c_str();
    for (auto _ : state) {
        // There is no destination name, because a peer-to-peer connection has no bus to resolve
        // one.
        DBusMessage* call = dbus_message_new_method_call(nullptr, kDBusPath, kDBusInterface, kDBusMethod);
        dbus_message_append_args(call, DBUS_TYPE_STRING, &text, DBUS_TYPE_INVALID);
        DBusError error;
        dbus_error_init(&error);
        DBusMessage* reply = dbus_connection_send_with_reply_and_block(gDBus, call, kDBusCallTimeoutMs, &error);
        // The call is released on both paths, before the reply is tested.
        dbus_message_unref(call);
        if (reply == nullptr) {
            state.SkipWithError(error.message != nullptr ? error.message : "no reply");
            dbus_error_free(&error);
            return;
        }
        const char* echoed = nullptr;
        DBusMessageIter args;
        // Reading the string out is part of the measured trip. The pointer leads into the reply,
        // which is therefore released only afterwards.
        if (dbus_message_iter_init(reply, &args) && dbus_message_iter_get_arg_type(&args) == DBUS_TYPE_STRING)
            dbus_message_iter_get_basic(&args, &echoed);
        benchmark::DoNotOptimize(echoed);
        dbus_message_unref(reply);
    }
    state.counters["msgs/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_BareSocketPingPong(benchmark::State& state)
{
    // The same bytes as one request of that body.
    Message sample = makeRequest(kPeerName, bodyOf(state.range(0)), "Result");
    // makeRequest leaves these two out, and the written text would otherwise lack their values.
    sample.mSender.assign(kOwnName);
    sample.mSerialNumber = 1;
    SoString text;
    sample.writeToString(text);
    const std::string bytes(text.text(), std::size_t(text.length()));
    // The echo returns exactly what was sent, so its full length marks the end of the trip.
    std::string back(bytes.size(), '\0');
    for (auto _ : state) {
        std::size_t sent = 0;
        std::size_t got = 0;
        // Written as the socket takes it while the echo comes back, so that neither side's
        // socket buffer blocks the other.
        while (got < back.size()) {
            // POLLOUT is asked for only while bytes are left to send. A socket with room is always
            // writable, so asking longer would make poll return at once and spin until the echo
            // arrives.
            pollfd entry = {gSocket, short(POLLIN | (sent < bytes.size() ? POLLOUT : 0)), 0};
            if (poll(&entry, 1, -1) < 0) {
                state.SkipWithError("poll");
                return;
            }
            if ((entry.revents & POLLOUT) != 0) {
                // Takes what fits and returns. An error such as a full buffer leaves the count as
                // it is, and the next pass tries again from the same offset.
                const ssize_t n = send(gSocket, bytes.data() + sent, bytes.size() - sent, MSG_DONTWAIT);
                if (n > 0)
                    sent += std::size_t(n);
            }
            if ((entry.revents & POLLIN) != 0) {
                const ssize_t n = recv(gSocket, &back[got], back.size() - got, MSG_DONTWAIT);
                // Zero bytes mean that the echo process closed its end, so the rest will never
                // come.
                if (n == 0) {
                    state.SkipWithError("echo gone");
                    return;
                }
                if (n > 0)
                    got += std::size_t(n);
            }
        }
    }
    state.counters["msgs/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

// Posts n messages to an endpoint of this process, then times its pump until it has
// handled them all.
void BM_QueuedMessages(benchmark::State& state)
{
    const long count = state.range(0);
    long handled = 0;
    // Lives in this process beside gOwn, so that posting and handling can be separated and only
    // the latter timed.
    TressilTalk* sink = new TressilTalk(kSinkName, new CountingHandler(&handled), false, nullptr);
    const std::string body("answer()");
    for (auto _ : state) {
        handled = 0;
        for (long i = 0; i < count; ++i) {
            Message message = makeRequest(kSinkName, body, "");
            if (!gOwn->send(message, false, 0, nullptr)) {
                state.SkipWithError("not handed over");
                // The early return has to delete the endpoint too, as its handler points to the
                // local counter.
                delete sink;
                return;
            }
        }
        // The clock starts after the last post, so the sends are outside the measured time.
        const auto start = std::chrono::steady_clock::now();
        while (handled < count)
            TressilTalk::pump(TressilTalk::kIncoming, nullptr);
        // Feeds UseManualTime; the time the library measures around the loop body would include
        // the posting.
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    delete sink;
    // Every iteration handles the whole queue: 3 iterations of 100000 messages count as 300000.
    state.counters["msgs/s"] = benchmark::Counter(double(state.iterations() * count), benchmark::Counter::kIsRate);
}

// The size, minimum time and clock chosen here become part of the benchmark's name, as in
// "BM_EndpointRoundTrip/232/min_time:2.000/real_time". Finalize looks for these exact names, so a
// change here needs the same change in its suffixes.
BENCHMARK(BM_EndpointRoundTrip)->Arg(kSmallBody)->Arg(kMediumBody)->Arg(kLargeBody)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_DBusPeerRoundTrip)->Arg(kSmallBody)->Arg(kMediumBody)->Arg(kLargeBody)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_BareSocketPingPong)->Arg(kSmallBody)->Arg(kMediumBody)->Arg(kLargeBody)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_QueuedMessages)->Arg(1000)->Arg(10000)->UseManualTime()->MinTime(1.0)->Unit(benchmark::kMillisecond);
// The longest queue runs a fixed 3 iterations instead of a minimum time, which gives its name the
// suffix "/iterations:3/manual_time".
BENCHMARK(BM_QueuedMessages)->Arg(100000)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

// Prints as the console does, then the round trips against libdbus and the bare socket,
// and how the queue's time grows with its length.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    // Keeps the time per iteration under the run's name; a repeated name keeps its last run.
    // Failed runs are left out, so their lookup later yields 0.
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            if (!run.error_occurred)
                mTimes[run.benchmark_name()] = run.GetAdjustedRealTime();
    }

    // Divides only times of benchmarks registered with the same unit: the round trips among
    // themselves, and the queue runs, which are all in milliseconds.
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        std::printf("\nround trip time (ours / libdbus peer-to-peer, ours / bare socket)\n");
        for (long size : {kSmallBody, kMediumBody, kLargeBody}) {
            const double ours = time("BM_EndpointRoundTrip", size, "/min_time:2.000/real_time");
            const double dbus = time("BM_DBusPeerRoundTrip", size, "/min_time:2.000/real_time");
            const double bare = time("BM_BareSocketPingPong", size, "/min_time:2.000/real_time");
            // A size is printed only if all three runs are there, which also prevents a division
            // by zero when a filter or an error left one out. Times of 30 against 20 print as
            // 1.50.
            if (ours > 0 && dbus > 0 && bare > 0)
                std::printf("  body %8ld B: %.2f, %.2f\n", size, ours / dbus, ours / bare);
        }
        const double small = time("BM_QueuedMessages", 1000, "/min_time:1.000/manual_time");
        std::printf("\nqueued messages: time against 1000 messages\n");
        const double medium = time("BM_QueuedMessages", 10000, "/min_time:1.000/manual_time");
        const double large = time("BM_QueuedMessages", 100000, "/iterations:3/manual_time");
        // Handling time that grows in step with the queue gives about 10.0 and 100.0; clearly
        // larger figures mean that the cost per message rises with the length.
        if (small > 0)
            std::printf("  10000: %.1f, 100000: %.1f\n", medium / small, large / small);
    }

private:
    // Gives 0 for a benchmark that did not run or failed, which the callers test before dividing.
    double time(const char* name, long arg, const char* suffix) const
    {
        const auto found = mTimes.find(std::string(name) + "/" + std::to_string(arg) + suffix);
        return found != mTimes.end() ? found->second : 0;
    }

    std::map<std::string, double> mTimes;
};

// Asks up to 500 times with 10 ms between, about 5 s in all. It returns in silence either way, so
// the caller learns of a missing peer only from its next step.
void waitFor(bool (*ready)())
{
    for (int i = 0; i < kPeerWaitRounds && !ready(); ++i)
        usleep(kPeerWaitStepUs);
}

std::string gDBusSocket;

// Looks only for the socket's file, which appears when the peer process binds its address.
bool dbusListens()
{
    struct stat info;
    return stat(gDBusSocket.c_str(), &info) == 0;
}

bool peerRuns()
{
    return TressilTalk::Specifier(kPeerName, false).isRunning();
}

}  // namespace

int main(int argc, char** argv)
{
    // A writable array, because mkdtemp puts the real name in place of the X's.
    char folder[] = "/tmp/endpoint_bench.XXXXXX";
    if (mkdtemp(folder) == nullptr)
        return 1;
    // Set before the forks, so that the children and this process share the same fresh folder and
    // stay out of the user's own.
    setenv("HOME", folder, 1);
    setenv("XDG_RUNTIME_DIR", folder, 1);
    gDBusSocket = std::string(folder) + kDBusSocketName;
    // Children first, before this process has any thread.
    int pair[2];
    if (socketpair(AF_UNIX, SOCK_STREAM, 0, pair) != 0)
        return 1;
    const pid_t echo = fork();
    if (echo == 0) {
        // Each side closes the end it does not use. With the parent's copy of the echo's end
        // closed as well, the end of the echo process shows up as end of file.
        close(pair[0]);
        runEcho(pair[1]);
    }
    close(pair[1]);
    gSocket = pair[0];
    const pid_t dbusPeer = fork();
    if (dbusPeer == 0)
        runDBusPeer("unix:path=" + gDBusSocket);
    const pid_t peer = fork();
    if (peer == 0)
        runPeer();

    waitFor(dbusListens);
    DBusError error;
    dbus_error_init(&error);
    // A private connection is this program's own to close, hence the close before the unref at the
    // end.
    gDBus = dbus_connection_open_private(("unix:path=" + gDBusSocket).c_str(), &error);
    if (gDBus == nullptr) {
        std::fprintf(stderr, "libdbus peer: %s\n", error.message != nullptr ? error.message : "no connection");
        dbus_error_free(&error);
    } else {
        // Keeps libdbus from ending the whole bench if its peer goes away.
        dbus_connection_set_exit_on_disconnect(gDBus, FALSE);
    }

    TressilTalk::InitTerm::init(SoString(kOwnName), true);
    gOwn = new TressilTalk(kOwnName, nullptr, true, nullptr);
    // The first request should find a running peer, since the benches send without launching one.
    waitFor(peerRuns);

    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    if (gDBus != nullptr) {
        dbus_connection_close(gDBus);
        dbus_connection_unref(gDBus);
    }
    // The peers loop without an end of their own, so they are killed. They are also waited for, so
    // that none still uses the folder when it is removed.
    for (pid_t child : {peer, dbusPeer, echo}) {
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
    }
    TressilTalk::InitTerm::exit();
    std::error_code removal;
    // The error_code form reports a failed removal instead of throwing, and the bench still ends
    // with 0.
    std::filesystem::remove_all(folder, removal);
    if (removal)
        std::fprintf(stderr, "%s left behind: %s\n", folder, removal.message().c_str());
    return 0;
}
