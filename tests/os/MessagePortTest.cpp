/*
 * Tests named message ports on Unix sockets: a LocalPort serves a name and hands each received
 * block to a callback, while a RemotePort finds the name and sends blocks to it. The fixture gives
 * every test its own runtime folder and collects blocks in `received`, which fills while the port
 * is polled, directly or by a run loop. Tests that need a dead, stalled or half-started peer play
 * that part themselves with child processes, raw sockets and a file lock.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/socket.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "ports/LocalPort.h"
#include "ports/PortFolder.h"
#include "ports/RunLoop.h"

using namespace vnos;

namespace {

// Each test gets a runtime folder of its own, so the port folder starts absent.
class PortTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        char const* tmp = std::getenv("TMPDIR");
        std::string base = std::string(tmp ? tmp : "/tmp") + "/ports.XXXXXX";
        // mkdtemp writes the final name into base, which is why runtime is taken from it
        // afterwards. The variable has to be set before the test first asks for the port folder.
        ASSERT_NE(mkdtemp(base.data()), nullptr);
        runtime = base;
        setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    }

    // The callback captures the fixture, so the returned port must not outlive the test. The
    // result is null when the name cannot be served.
    std::unique_ptr<LocalPort> serve(std::string const& name, PortLimits limits = PortLimits())
    {
        return LocalPort::create(
            name, [this](std::string block) { received.push_back(std::move(block)); }, limits);
    }

    // Polls until count blocks arrived or two seconds passed.
    void pollFor(LocalPort& port, std::size_t count)
    {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        while (received.size() < count && std::chrono::steady_clock::now() < deadline)
            port.poll(10);
    }

    std::string runtime;
    std::vector<std::string> received;
};

// A child process that serves a name until it is killed.
pid_t serveInChild(std::string const& name)
{
    // The pipe lets the child report whether it holds the name. The parent's read blocks until
    // then, so a caller can look the name up at once without sleeping.
    int ready[2];
    if (pipe(ready) != 0)
        return -1;
    pid_t pid = fork();
    if (pid == 0) {
        close(ready[0]);
        auto port = LocalPort::create(name, nullptr);
        char ok = port ? 1 : 0;
        (void)!write(ready[1], &ok, 1);
        while (true)
            port ? (void)port->poll(100) : (void)pause();
    }
    // With the parent's copy of the write end closed, a child that dies early ends the read, ok
    // stays 0 and the caller gets -1.
    close(ready[1]);
    char ok = 0;
    (void)!read(ready[0], &ok, 1);
    close(ready[0]);
    return ok ? pid : -1;
}

}  // namespace

TEST_F(PortTest, FolderIsPrivateAndRefusedOtherwise)
{
    std::string folder = runtime + "/tressiltalk";
    EXPECT_EQ(PortFolder::path(), folder);
    ASSERT_TRUE(PortFolder::ready());
    struct stat st {};
    ASSERT_EQ(stat(folder.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    // Mode 0750 lets the group in. The folder is then refused as a whole, so serving a name in it
    // fails too.
    chmod(folder.c_str(), 0750);
    std::string why;
    EXPECT_FALSE(PortFolder::ready(&why));
    EXPECT_NE(why.find("group or others"), std::string::npos);
    EXPECT_EQ(serve("app"), nullptr);
    chmod(folder.c_str(), 0700);

    rmdir(folder.c_str());
    // The link's target is itself a private 0700 folder, so a check that followed the link would
    // accept it. The refusal has to come from the link itself.
    mkdir((runtime + "/elsewhere").c_str(), 0700);
    ASSERT_EQ(symlink((runtime + "/elsewhere").c_str(), folder.c_str()), 0);
    EXPECT_FALSE(PortFolder::ready(&why));
    EXPECT_NE(why.find("symbolic link"), std::string::npos);
    EXPECT_FALSE(RemotePort::isServed("app"));
}

TEST_F(PortTest, NamesNeverLeaveTheFolder)
{
    // A slash, a percent sign, a number sign and a leading dot are escaped, while later dots stay.
    // Escaping the percent sign keeps names apart: "a%2Fb" becomes "a%252Fb" and cannot meet the
    // file name of "a/b".
    struct Case {
        std::string name;
        std::string file;
    } const cases[] = {
        {"srdeditor-12.0-en_US", "srdeditor-12.0-en_US"},
        {"kod#ping", "kod%23ping"},
        {"../../etc/passwd", "%2E.%2F..%2Fetc%2Fpasswd"},
        {".", "%2E"},
        {"a%2Fb", "a%252Fb"},
    };
    for (auto const& c : cases)
        EXPECT_EQ(PortFolder::fileName(c.name), c.file) << c.name;
    std::string longName(300, 'x');
    std::string hashed = PortFolder::fileName(longName);
    // A long name becomes a number sign and 40 more characters. A short name cannot produce that
    // first character, as its own number signs are escaped. The empty name takes this form too.
    EXPECT_EQ(hashed.size(), 41u);
    EXPECT_EQ(hashed[0], '#');
    EXPECT_NE(hashed, PortFolder::fileName(longName + "y"));
    EXPECT_EQ(PortFolder::fileName("").size(), 41u);

    // 300 characters are more than a Linux file name or socket address can hold, so serving this
    // name depends on the shortened form.
    ASSERT_NE(serve(longName), nullptr);
}

TEST_F(PortTest, OneServerPerNameAndFreedWithIt)
{
    auto first = serve("app-1.0");
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(RemotePort::isServed("app-1.0"));
    EXPECT_EQ(serve("app-1.0"), nullptr);
    // Destroying the port is what gives the name back.
    first.reset();
    EXPECT_FALSE(RemotePort::isServed("app-1.0"));
    EXPECT_NE(serve("app-1.0"), nullptr);
}

TEST_F(PortTest, KilledOwnerLeavesItsNameFree)
{
    pid_t child = serveInChild("peer-1.0");
    ASSERT_GT(child, 0);
    EXPECT_TRUE(RemotePort::isServed("peer-1.0"));
    EXPECT_EQ(serve("peer-1.0"), nullptr);
    // SIGKILL gives the owner no chance to clean up, so the name must become free without its
    // help.
    kill(child, SIGKILL);
    // Waits until the child is really gone; before that it could still hold the name.
    waitpid(child, nullptr, 0);
    EXPECT_FALSE(RemotePort::isServed("peer-1.0"));
    EXPECT_EQ(RemotePort::open("peer-1.0"), nullptr);
    EXPECT_NE(serve("peer-1.0"), nullptr);
}

TEST_F(PortTest, PostsArriveAsWholeSeparateBlocks)
{
    auto port = serve("receiver");
    ASSERT_NE(port, nullptr);
    EXPECT_EQ(RemotePort::open("nobody"), nullptr);
    auto remote = RemotePort::open("receiver");
    ASSERT_NE(remote, nullptr);
    // The explicit length keeps the bytes after the NUL, where a plain C string would end.
    std::string withNul("a\0b", 3);
    ASSERT_TRUE(remote->send(withNul.data(), withNul.size(), 10.0));
    ASSERT_TRUE(remote->send("second", 6, 10.0));
    // An empty block still counts as a block and must reach the callback.
    ASSERT_TRUE(remote->send("", 0, 10.0));
    // All three were sent before the first poll, so a sender does not depend on the receiver
    // polling at that moment.
    pollFor(*port, 3);
    ASSERT_EQ(received.size(), 3u);
    EXPECT_EQ(received[0], withNul);
    EXPECT_EQ(received[1], "second");
    EXPECT_EQ(received[2], "");
}

TEST_F(PortTest, LargeBlockFromAnotherProcess)
{
    auto port = serve("big");
    ASSERT_NE(port, nullptr);
    // One MiB is more than a socket usually buffers, so the sender needs the receiver to read
    // meanwhile. Hence the second process.
    std::string block(1u << 20, 'z');
    block[12345] = '\0';
    pid_t child = fork();
    if (child == 0) {
        auto remote = RemotePort::open("big");
        // _exit ends the child without running the exit handlers it shares with the test program.
        _exit(remote && remote->send(block.data(), block.size(), 10.0) ? 0 : 1);
    }
    // Polling comes before waitpid: waiting first would leave the child stuck in its send with
    // nobody reading.
    pollFor(*port, 1);
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0], block);
}

TEST_F(PortTest, StalledSenderDoesNotHoldUpOthersAndLimitsHold)
{
    PortLimits limits;
    limits.maxBlock = 1000;
    auto port = serve("guarded", limits);
    ASSERT_NE(port, nullptr);

    // A sender that writes half a length prefix and stops.
    int stalled = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    std::string path = PortFolder::socketPath("guarded");
    // The address was zeroed, so the copied path is followed by its terminating NUL.
    std::copy(path.begin(), path.end(), address.sun_path);
    ASSERT_EQ(connect(stalled, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    // The length prefix has four bytes, lowest first. These two leave the receiver waiting for the
    // rest while others send.
    ASSERT_EQ(write(stalled, "\x05\x00", 2), 2);

    auto remote = RemotePort::open("guarded");
    ASSERT_TRUE(remote->send("after", 5, 10.0));
    std::string tooBig(2000, 'x');
    EXPECT_TRUE(remote->send(tooBig.data(), tooBig.size(), 1.0));  // written, then refused by the receiver
    auto start = std::chrono::steady_clock::now();
    pollFor(*port, 1);
    // One more poll gives the oversized block its chance to turn up, so the count of one below
    // also shows that it was dropped.
    port->poll(50);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0], "after");
    close(stalled);
}

// Senders look the name up while its owner is starting: whoever finds it served must get the
// block through, also when the owner holds the name but does not listen yet.
TEST_F(PortTest, SendersRacingAStartingOwnerAreAllHandedOver)
{
    constexpr int kRounds = 200;
    constexpr int kSenders = 4;
    // The gap between holding the name and listening is short, so many rounds are run to hit it,
    // each with a fresh name.
    for (int round = 0; round < kRounds; ++round) {
        std::string const name = "starting-" + std::to_string(round);
        std::atomic<int> sent {0};
        std::atomic<int> failed {0};
        std::vector<std::thread> senders;
        for (int i = 0; i < kSenders; ++i)
            senders.emplace_back([&] {
                auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
                std::unique_ptr<RemotePort> remote;
                while (!(remote = RemotePort::open(name)) && std::chrono::steady_clock::now() < deadline)
                    std::this_thread::yield();
                // The condition picks the counter to raise, so each sender counts once, as sent or
                // as failed.
                ++(remote && remote->send("x", 1, 2.0) ? sent : failed);
            });
        // Cleared before the name is served, since the senders are already running and may connect
        // as soon as it is.
        received.clear();
        auto port = serve(name);
        // The joins come before the assertions: a failing ASSERT leaves the function, and
        // destroying a thread that was not joined ends the program.
        for (auto& sender : senders)
            sender.join();
        ASSERT_NE(port, nullptr);
        ASSERT_EQ(failed.load(), 0) << "round " << round;
        pollFor(*port, kSenders);
        ASSERT_EQ(received.size(), std::size_t(kSenders)) << "round " << round;
    }
}

// An owner that holds the name and listens a little later: a sender whose connection is made in
// that gap waits for it, and one that finds nobody holding the name gives up at once.
TEST_F(PortTest, ConnectWaitsBrieflyForAnOwnerStartingToListen)
{
    auto first = serve("late");
    ASSERT_NE(first, nullptr);
    // The remote port has to be opened while the name is served, as open gives null otherwise. It
    // is kept past its owner and used again for the later owner.
    auto remote = RemotePort::open("late");
    ASSERT_NE(remote, nullptr);
    first.reset();
    auto start = std::chrono::steady_clock::now();
    // Nobody holds the name now, so the send must fail well before its allowance of 2.0 is used
    // up.
    EXPECT_FALSE(remote->send("x", 1, 2.0));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(100));

    // The name lock of the owner: its first byte.
    int lock = open(PortFolder::lockPath("late").c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(lock, 0);
    struct flock name {};
    name.l_type = F_WRLCK;
    name.l_whence = SEEK_SET;
    name.l_len = 1;
    // Open file description locks conflict between two descriptors of one process, where classic
    // record locks would not. So isTaken can see this lock from the same process.
    ASSERT_EQ(fcntl(lock, F_OFD_SETLK, &name), 0);
    // Holding the name is not yet serving it: isServed is false until the owner listens, while
    // isTaken goes by the lock.
    EXPECT_FALSE(RemotePort::isServed("late"));
    EXPECT_TRUE(LocalPort::isTaken("late"));
    int listening = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    std::string path = PortFolder::socketPath("late");
    std::copy(path.begin(), path.end(), address.sun_path);
    std::thread owner([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        // bind fails when the path exists, so this also shows that the first port left no socket
        // file behind.
        EXPECT_EQ(bind(listening, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        EXPECT_EQ(listen(listening, 4), 0);
    });
    start = std::chrono::steady_clock::now();
    bool sent = remote->send("x", 1, 2.0);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
    owner.join();
    ASSERT_TRUE(sent);
    int accepted = accept(listening, nullptr, nullptr);
    ASSERT_GE(accepted, 0);
    char block[6] = {};
    // The buffer has room for one byte more than expected, so a surplus byte would show. The five
    // are the length 1 in four bytes, lowest first, and the x.
    EXPECT_EQ(read(accepted, block, sizeof block), 5);
    EXPECT_EQ(std::string(block, 5), std::string("\x01\0\0\0x", 5));
    close(accepted);
    close(listening);
    close(lock);
}

TEST(PortPeers, OnlyTheSameUserMayPost)
{
    EXPECT_TRUE(LocalPort::peerAllowed(geteuid()));
    // The next user id stands in for another user, so the rule can be tested without a second
    // account.
    EXPECT_FALSE(LocalPort::peerAllowed(geteuid() + 1));
}

TEST_F(PortTest, RunLoopPollsOnlyThePortsOfItsMode)
{
    auto port = serve("looped");
    ASSERT_NE(port, nullptr);
    RunLoop& loop = RunLoop::current();
    loop.addSource(port.get(), "private");
    ASSERT_TRUE(RemotePort::open("looped")->send("x", 1, 10.0));
    // The port belongs to the mode "private", so "default" has nothing to wait for and ends as
    // finished; the block stays unread until the right mode runs.
    EXPECT_EQ(loop.runInMode("default", 0, false), RunLoop::kFinished);
    EXPECT_TRUE(received.empty());
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (received.empty() && std::chrono::steady_clock::now() < deadline)
        loop.runInMode("private", 0.05, true);
    EXPECT_EQ(received.size(), 1u);
    EXPECT_TRUE(loop.containsSource(port.get(), "private"));
    // The loop was given a bare pointer, so the port is taken out before it is destroyed at the
    // end of the test.
    loop.forget(port.get());
    EXPECT_FALSE(loop.containsSource(port.get(), "private"));
}
