// Blocks between two processes through the message-port transport (a stream posting to a
// stream served by a child process, which receives each block and takes its text, as an
// endpoint does), against a bare Unix-socket pair doing the same: one connection, each
// block behind its length, the receiver holding each whole block. Blocks of 1 KiB and
// 1 MiB. The figures are blocks per second and MiB per second; the ratios at the end are
// the transport's over the bare pair's (the goal is at least 0.8).
#include "BaseInterAppStream.h"
#include "InterAppStream.h"
#include "SoString.h"

#include <benchmark/benchmark.h>
#include <sched.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/uio.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using VlObjects::SoString;

const char* const kReceiverName = "bench-receiver";
// Sixteen MiB per batch, the amount that batchBlocks divides into blocks.
const long kBatchBytes = 16L << 20;

// Blocks in one timed iteration, at least 64. 1 KiB blocks give 16384; 1 MiB blocks would give 16,
// so the floor makes it 64, a batch of 64 MiB.
long batchBlocks(long blockSize)
{
    return kBatchBytes / blockSize < 64 ? 64 : kBatchBytes / blockSize;
}

// Set by main before any benchmark runs. The forked receiver inherits it, so both processes work
// out the same socket path.
std::string sSocketFolder;

// Sender and receiver each on a processor of their own, the same two for both pairs, so
// that the scheduler's placement does not decide the comparison.
int sSenderCpu = -1;
int sReceiverCpu = -1;

// Takes the two highest processors this process may use: with 0 to 7 allowed, the sender gets 7
// and the receiver 6. A processor that is not found stays -1, which runOn takes as leave alone.
void pickProcessors()
{
    cpu_set_t allowed;
    if (sched_getaffinity(0, sizeof allowed, &allowed) != 0)
        return;
    for (int cpu = CPU_SETSIZE - 1; cpu >= 0 && sReceiverCpu < 0; --cpu) {
        if (!CPU_ISSET(cpu, &allowed))
            continue;
        if (sSenderCpu < 0)
            sSenderCpu = cpu;
        else
            sReceiverCpu = cpu;
    }
}

void runOn(int cpu)
{
    if (cpu < 0)
        return;
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(cpu, &one);
    sched_setaffinity(0, sizeof one, &one);
}

// A child process that receives blocks and tells the parent, one byte on a pipe, each time
// a batch is complete.
class Receiver {
public:
    // Runs body in a forked child, handing it the write ends of the two pipes, and returns once
    // the child has sent its ready byte or has ended. Only a byte of 1 makes the receiver good.
    template <class Body>
    explicit Receiver(Body body)
    {
        int ready[2];
        int acks[2];
        if (pipe(ready) != 0 || pipe(acks) != 0)
            return;
        mPid = fork();
        if (mPid == 0) {
            runOn(sReceiverCpu);
            close(ready[0]);
            close(acks[0]);
            body(ready[1], acks[1]);
            // Leaves without running the exit handlers or flushing the stdio buffers that the
            // child copied from the parent.
            _exit(0);
        }
        // The parent must give up its write ends: while it held one, a read would block instead of
        // reporting the end of the pipe after the child has died or the fork has failed.
        close(ready[1]);
        close(acks[1]);
        char ok = 0;
        mGood = read(ready[0], &ok, 1) == 1 && ok == 1;
        close(ready[0]);
        mAcks = acks[0];
    }
    ~Receiver()
    {
        // The test matters, since kill with -1 would signal every process it may reach. The
        // transport's child loops without end, so it has to be killed, and waitpid then reaps it.
        if (mPid > 0) {
            kill(mPid, SIGKILL);
            waitpid(mPid, nullptr, 0);
        }
        if (mAcks >= 0)
            close(mAcks);
    }
    bool good() const { return mGood; }
    // Blocks until the child reports a batch; false once the child has ended and the pipe is
    // empty.
    bool waitForBatch() const
    {
        char ack;
        return read(mAcks, &ack, 1) == 1;
    }

private:
    pid_t mPid = -1;
    int mAcks = -1;
    bool mGood = false;
};

void signal(int fd, char value)
{
    (void)!write(fd, &value, 1);
}

void Transport(benchmark::State& state)
{
    const long size = state.range(0);
    const long batch = batchBlocks(size);
    // Constructed before the sender, so the child does not inherit the sending stream, and the
    // receiving stream has been set up before the first block is posted.
    Receiver receiver([&](int ready, int acks) {
        InterAppStream stream {SoString(kReceiverName)};
        signal(ready, stream.isGood() ? 1 : 0);
        long blocks = 0;
        long bytes = 0;
        while (true) {
            stream.waitForMessage(1000);
            // Takes every block that is ready before waiting again, since one wait may cover
            // several.
            while (stream.receive()) {
                bytes += stream.getMessages().length();
                // Counts restart with each batch, so the parent gets exactly one byte for each
                // timed iteration.
                if (++blocks == batch) {
                    signal(acks, bytes == batch * size ? 1 : 0);
                    blocks = 0;
                    bytes = 0;
                }
            }
        }
    });
    InterAppStream sender {SoString("bench-sender")};
    if (!receiver.good() || !sender.isGood()) {
        state.SkipWithError("no streams");
        return;
    }
    const SoString target(kReceiverName);
    // Built once outside the timed loop, so filling the block is not measured.
    const SoString block(std::string(static_cast<std::size_t>(size), 'x').c_str(), size);
    for (auto _ : state) {
        for (long i = 0; i < batch; ++i)
            if (!sender.send(target, block)) {
                state.SkipWithError("post failed");
                return;
            }
        // The iteration ends only when the child has taken the whole batch, so the time covers
        // delivery and not just posting.
        if (!receiver.waitForBatch()) {
            state.SkipWithError("receiver failed");
            return;
        }
    }
    state.SetItemsProcessed(state.iterations() * batch);
    state.SetBytesProcessed(state.iterations() * batch * size);
}

sockaddr_un bareAddress()
{
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    std::string path = sSocketFolder + "/bare";
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return address;
}

void BareSocket(benchmark::State& state)
{
    const long size = state.range(0);
    const long batch = batchBlocks(size);
    Receiver receiver([&](int ready, int acks) {
        sockaddr_un address = bareAddress();
        // Each run binds the same path again, and bind fails if the socket file of the run before
        // is still there.
        unlink(address.sun_path);
        int server = socket(AF_UNIX, SOCK_STREAM, 0);
        bool ok = server >= 0 && bind(server, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0
            && listen(server, 4) == 0;
        // Sent after listen, so the parent's connect succeeds even if the child has not yet
        // reached accept.
        signal(ready, ok ? 1 : 0);
        int fd = accept(server, nullptr, nullptr);
        // One read may hold many blocks or a part of one. With 1 KiB blocks of 1028 bytes each,
        // header included, a full buffer holds 63 blocks and the first 772 bytes of the next.
        std::string buffer(65536, '\0');
        std::string block;
        unsigned char header[4];
        // Header bytes gathered so far. It stays at 4 while the block's content is being read and
        // returns to 0 when the block is complete, so both states survive from one read to the
        // next.
        std::size_t headerHave = 0;
        std::size_t length = 0;
        long blocks = 0;
        long bytes = 0;
        while (true) {
            ssize_t n = read(fd, &buffer[0], buffer.size());
            if (n <= 0)
                return;
            const char* at = buffer.data();
            const char* end = at + n;
            while (at < end) {
                if (headerHave < 4) {
                    // A header can be split between reads: if 3 bytes are left in the buffer they
                    // are kept, and the next read supplies the fourth.
                    std::size_t take = std::min<std::size_t>(4 - headerHave, std::size_t(end - at));
                    std::memcpy(header + headerHave, at, take);
                    headerHave += take;
                    at += take;
                    if (headerHave < 4)
                        break;
                    // Lowest byte first, as the sender writes it: 1 MiB arrives as 0, 0, 16, 0.
                    // Widening before the shift keeps a high top byte from overflowing an int.
                    length = std::size_t(header[0]) | std::size_t(header[1]) << 8 | std::size_t(header[2]) << 16
                        | std::size_t(header[3]) << 24;
                    block.clear();
                }
                // Never takes more than the block still lacks, so the next header stays in the
                // buffer. A 1 MiB block needs at least 17 reads.
                std::size_t take = std::min(length - block.size(), std::size_t(end - at));
                block.append(at, take);
                at += take;
                if (block.size() == length) {
                    headerHave = 0;
                    bytes += long(block.size());
                    if (++blocks == batch) {
                        signal(acks, bytes == batch * size ? 1 : 0);
                        blocks = 0;
                        bytes = 0;
                    }
                }
            }
        }
    });
    sockaddr_un address = bareAddress();
    int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    if (!receiver.good() || connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        state.SkipWithError("no socket");
        return;
    }
    const std::string block(static_cast<std::size_t>(size), 'x');
    const uint32_t length = uint32_t(size);
    unsigned char header[4] = {uint8_t(length), uint8_t(length >> 8), uint8_t(length >> 16), uint8_t(length >> 24)};
    for (auto _ : state) {
        for (long i = 0; i < batch; ++i) {
            // Set up afresh for each block, because the loop below changes the entries after each
            // send.
            iovec pieces[2] = {{header, 4}, {const_cast<char*>(block.data()), block.size()}};
            msghdr message {};
            message.msg_iov = pieces;
            message.msg_iovlen = 2;
            std::size_t left = 4 + block.size();
            while (left > 0) {
                // With this flag a closed peer gives an error here instead of raising SIGPIPE.
                ssize_t n = sendmsg(fd, &message, MSG_NOSIGNAL);
                if (n <= 0) {
                    state.SkipWithError("send failed");
                    return;
                }
                left -= std::size_t(n);
                std::size_t done = std::size_t(n);
                // A stream socket may accept only part of the message. If 1000 of 1028 bytes went
                // out, the header's 4 are dropped, the block's start moves on by 996 and 28 bytes
                // remain.
                while (message.msg_iovlen > 0 && done >= message.msg_iov[0].iov_len) {
                    done -= message.msg_iov[0].iov_len;
                    ++message.msg_iov;
                    --message.msg_iovlen;
                }
                if (message.msg_iovlen > 0) {
                    message.msg_iov[0].iov_base = static_cast<char*>(message.msg_iov[0].iov_base) + done;
                    message.msg_iov[0].iov_len -= done;
                }
            }
        }
        if (!receiver.waitForBatch()) {
            state.SkipWithError("receiver failed");
            return;
        }
    }
    close(fd);
    state.SetItemsProcessed(state.iterations() * batch);
    state.SetBytesProcessed(state.iterations() * batch * size);
}

// Repeated, and the ratios taken from the means, since two processes on a shared machine
// vary from run to run.
BENCHMARK(Transport)
    ->ArgName("block")
    ->Arg(1024)
    ->Arg(1 << 20)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5);
// The argument name and sizes must match those of Transport, as Finalize looks both up by names
// such as BareSocket/block:1024.
BENCHMARK(BareSocket)
    ->ArgName("block")
    ->Arg(1024)
    ->Arg(1 << 20)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5);

// Prints as the console does, then the mean blocks and MiB per second and the ratios.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            const auto items = run.counters.find("items_per_second");
            const auto bytes = run.counters.find("bytes_per_second");
            // Repetitions also bring aggregate rows such as the mean and median; counting them
            // would weigh the same runs twice.
            if (run.run_type != Run::RT_Iteration || items == run.counters.end() || bytes == run.counters.end())
                continue;
            Rate& rate = mRates[run.run_name.function_name + "/" + run.run_name.args];
            // A running mean: 100 after two runs, then 130, gives (100 * 2 + 130) / 3 = 110. The
            // run count goes up last because both means need the old one.
            rate.blocks = (rate.blocks * rate.runs + items->second.value) / (rate.runs + 1);
            rate.mebibytes = (rate.mebibytes * rate.runs + bytes->second.value / (1 << 20)) / (rate.runs + 1);
            ++rate.runs;
        }
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        std::printf(
            "\n%-10s %16s %12s %16s %12s %8s\n", "block", "transport/s", "MiB/s", "bare socket/s", "MiB/s", "ratio");
        for (const char* size : {"1024", "1048576"}) {
            const auto ours = mRates.find(std::string("Transport/block:") + size);
            const auto bare = mRates.find(std::string("BareSocket/block:") + size);
            // A filter on the command line may leave out one side; its row is then skipped, as is
            // one that would divide by zero.
            if (ours == mRates.end() || bare == mRates.end() || bare->second.blocks <= 0)
                continue;
            std::printf("%-10s %16.0f %12.1f %16.0f %12.1f %8.2f\n", size, ours->second.blocks, ours->second.mebibytes,
                bare->second.blocks, bare->second.mebibytes, ours->second.blocks / bare->second.blocks);
        }
    }

private:
    struct Rate {
        double blocks = 0;
        double mebibytes = 0;
        int runs = 0;
    };
    std::map<std::string, Rate> mRates;
};

}  // namespace

int main(int argc, char** argv)
{
    // A port folder of the benchmark's own.
    const char* tmp = std::getenv("TMPDIR");
    std::string folder = std::string(tmp ? tmp : "/tmp") + "/transport_bench.XXXXXX";
    // mkdtemp replaces the X's in place, so folder holds the real name from here on.
    if (mkdtemp(&folder[0]) == nullptr)
        return 1;
    sSocketFolder = folder;
    // Set before any receiver is forked, so that parent and child see the same folder.
    setenv("XDG_RUNTIME_DIR", folder.c_str(), 1);
    ::signal(SIGPIPE, SIG_IGN);
    // Must come before runOn, which narrows the allowed set to a single processor.
    pickProcessors();
    runOn(sSenderCpu);

    // The two pairs take turns, so that a change in the machine's load meets both.
    std::vector<char*> arguments(argv, argv + argc);
    // A named string, since arguments keeps a pointer into it. It is added only if the caller has
    // not given the flag, whatever its value.
    std::string interleave = "--benchmark_enable_random_interleaving=true";
    bool chosen = false;
    for (int i = 1; i < argc; ++i)
        chosen = chosen || std::strncmp(argv[i], "--benchmark_enable_random_interleaving", 38) == 0;
    if (!chosen)
        arguments.insert(arguments.begin() + 1, &interleave[0]);
    argc = int(arguments.size());
    argv = arguments.data();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    std::error_code ignored;
    // With an error code, a failed removal does not throw or change the exit status.
    std::filesystem::remove_all(folder, ignored);
    return 0;
}
