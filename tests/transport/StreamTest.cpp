/*
 * Exercises streams that post text blocks to each other by name over local sockets. Posting goes
 * straight to the target's port; on the receiving side blocks wait until they are asked for, are
 * then taken one at a time, and gather as text until getMessages hands it over. Some tests use a
 * second process as owner or receiver, others write raw bytes to the socket file to produce states
 * a regular sender would not. The port folder and the send timeout are shared by the streams of a
 * test.
 */
#include "PeerProcess.h"
#include "PosixInterAppStream.h"
#include "TransportFixture.h"
#include "TressilTalkStreamFactory.h"
#include "TressilTalkUtils.h"
#include "ports/LocalPort.h"
#include "ports/PortFolder.h"

#include <sys/fsuid.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <cstring>
#include <vector>

using TressilTalkUtils::createNextAvailableInterAppStream;
using VlObjects::SoString;

namespace {

using Clock = std::chrono::steady_clock;

// The caller owns the stream; the pointer is null when no free name was found.
std::unique_ptr<BaseInterAppStream> next(const std::string& name)
{
    return std::unique_ptr<BaseInterAppStream>(createNextAvailableInterAppStream(SoString(name.c_str())));
}

double secondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// A raw connection to the socket file of a stream's port.
int connectTo(const std::string& streamName)
{
    // The path and its closing zero must fit into sun_path, which is why the runtime folder is
    // kept short. The result is -1 on failure, otherwise a descriptor the caller closes.
    std::string path = vnos::PortFolder::socketPath(BaseInterAppStream::kPortNamePrefix + streamName);
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd >= 0 && connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

// A block is a four-byte length, lowest byte first, followed by its bytes: "intruder" goes out as
// 08 00 00 00 and then 8 letters. A partial write counts as failure.
bool writeBlock(int fd, const std::string& block)
{
    uint32_t length = uint32_t(block.size());
    unsigned char header[4] = {uint8_t(length), uint8_t(length >> 8), uint8_t(length >> 16), uint8_t(length >> 24)};
    return write(fd, header, 4) == 4 && write(fd, block.data(), block.size()) == ssize_t(block.size());
}

}  // namespace

TEST_F(TransportTest, NameServedElsewhereGivesInstancesOneToEight)
{
    PeerProcess peer({"serve", "app-1.0"});
    ASSERT_EQ(peer.waitReady(), "app-1.0");
    // Plain opening does not look for another name: the stream exists but is not good. The factory
    // does look, and puts the instance number before the version, from app_1-1.0 to app_8-1.0.
    EXPECT_FALSE(open("app-1.0")->isGood());

    std::vector<std::unique_ptr<BaseInterAppStream>> instances;
    for (int n = 1; n <= 8; ++n) {
        instances.push_back(next("app-1.0"));
        ASSERT_TRUE(instances.back()) << n;
        EXPECT_TRUE(instances.back()->isGood());
        EXPECT_EQ(str(instances.back()->getName()), "app_" + std::to_string(n) + "-1.0");
    }
    EXPECT_FALSE(next("app-1.0")) << "all eight instances are taken";
    // A taken name that names its instance already is not numbered further.
    EXPECT_FALSE(next("app_3-1.0"));
    // Index 2 holds app_3-1.0. Destroying that stream frees the name, so the request refused just
    // above now succeeds.
    instances[2].reset();
    EXPECT_TRUE(next("app_3-1.0"));
}

TEST_F(TransportTest, FactoryRefusesWhatIsNoName)
{
    EXPECT_FALSE(next(""));
    // An overlong name has no instances: a second stream of it is refused, not named "_1".
    const std::string overlong(300, 'x');
    // The first stream must stay alive, since its hold on the name is what makes the second
    // request look for an instance.
    auto first = next(overlong);
    ASSERT_TRUE(first);
    EXPECT_FALSE(next(overlong));
    EXPECT_FALSE(open("caf\xc3\xa9")->isGood()) << "port names are ASCII";
}

TEST_F(TransportTest, KilledOwnerLeavesItsNameFree)
{
    auto probe = open("probe");
    ASSERT_TRUE(probe->isGood());
    PeerProcess peer({"serve", "owner-2.0"});
    ASSERT_EQ(peer.waitReady(), "owner-2.0");
    EXPECT_FALSE(probe->canOpen(SoString("owner-2.0")));
    EXPECT_TRUE(probe->send(SoString("owner-2.0"), SoString("before")));
    // Returns after the process has been reaped, so its hold on the name is gone and the next
    // checks need no waiting. Whatever it left in the port folder must not block canOpen or a new
    // owner.
    peer.kill();
    EXPECT_TRUE(probe->canOpen(SoString("owner-2.0")));
    EXPECT_FALSE(probe->send(SoString("owner-2.0"), SoString("after")));
    auto heir = open("owner-2.0");
    EXPECT_TRUE(heir->isGood());
    EXPECT_FALSE(probe->canOpen(SoString("owner-2.0")));
}

// Zero bytes in a post come out as line breaks at the receiver, which is why the expected blocks
// differ from those sent. Lengths are given explicitly wherever a literal contains a zero.
TEST_F(TransportTest, PostsArriveInAnotherProcessAsWholeBlocks)
{
    PeerProcess peer({"serve", "receiver-1.0", "--hold"});
    ASSERT_EQ(peer.waitReady(), "receiver-1.0");
    auto sender = open("sender-1.0");
    // Posted before the peer takes anything in, they still arrive one block each.
    ASSERT_TRUE(sender->send(SoString("receiver-1.0"), so(std::string("a\0b\0", 4))));
    ASSERT_TRUE(sender->send(SoString("receiver-1.0"), SoString("second")));
    peer.release();
    // More than the socket holds: the post waits for the peer to take it in.
    std::string large(1u << 20, 'z');
    // Sits deep inside the megabyte, so the replacement is checked beyond the start of a block.
    large[777] = '\0';
    ASSERT_TRUE(sender->send(SoString("receiver-1.0"), so(large)));
    std::string expected[] = {std::string("a\nb\n"), "second", large};
    expected[2][777] = '\n';
    for (const auto& block : expected) {
        auto received = peer.readBlock();
        ASSERT_TRUE(received);
        EXPECT_EQ(received->size(), block.size());
        // Compared as a plain truth value, so a failure does not print a megabyte of text.
        EXPECT_TRUE(*received == block);
    }
}

TEST_F(TransportTest, ReceivedTextWaitsUntilItIsAskedFor)
{
    auto sender = open("a");
    auto receiver = open("b");
    ASSERT_TRUE(sender->send(SoString("b"), so(std::string("one\0", 4))));
    ASSERT_TRUE(sender->send(SoString("b"), SoString("two")));
    EXPECT_FALSE(receiver->receive()) << "nothing is taken in before it is asked for";
    // Moves both blocks into the receiver's text. After that no block is left to receive, but the
    // stream is not empty until getMessages has taken the text. The zero sent after "one" is the
    // line break in the result; nothing else separates blocks.
    EXPECT_EQ(receiveBlocks(*receiver, 2), 2);
    EXPECT_FALSE(receiver->receive());
    EXPECT_FALSE(receiver->isEmpty());
    EXPECT_EQ(str(receiver->getMessages()), "one\ntwo");
    EXPECT_TRUE(receiver->isEmpty());
    EXPECT_FALSE(receiver->messagePending());
}

// The three causes are a name nobody serves, a name that is not ASCII and a sender whose own name
// was taken. None of them may wait for the send timeout.
TEST_F(TransportTest, PostsThatCannotBeHandedOverFailAtOnce)
{
    auto sender = open("sender");
    auto taken = open("sender");
    ASSERT_FALSE(taken->isGood());
    auto target = open("target");
    struct Case {
        const BaseInterAppStream* from;
        const char* to;
    } const cases[] = {
        {sender.get(), "nobody"}, {sender.get(), "t\xc3\xa4rget"},
        {taken.get(), "target"},  // a stream that serves no port sends nothing
    };
    for (const auto& c : cases) {
        auto start = Clock::now();
        EXPECT_FALSE(c.from->send(SoString(c.to), SoString("x"))) << c.to;
        EXPECT_LT(secondsSince(start), 1.0) << c.to;
    }
}

TEST_F(TransportTest, TargetServedAnewGetsTheNextPost)
{
    auto sender = open("sender");
    auto first = open("target");
    ASSERT_TRUE(sender->send(SoString("target"), SoString("to the first")));
    EXPECT_EQ(receiveBlocks(*first, 1), 1);
    // Ends the port the sender has already posted to. A connection kept from that post is useless
    // now, so the next post has to reach the new owner of the name, not fail or vanish.
    first.reset();
    auto second = open("target");
    ASSERT_TRUE(second->isGood());
    ASSERT_TRUE(sender->send(SoString("target"), SoString("to the second")));
    EXPECT_EQ(receiveBlocks(*second, 1), 1);
    EXPECT_EQ(str(second->getMessages()), "to the second");
}

TEST_F(TransportTest, PostToAStoppedPeerGivesUpAfterTheSendTimeout)
{
    PeerProcess peer({"serve", "stopped"});
    ASSERT_EQ(peer.waitReady(), "stopped");
    // The name stays served while the process is stopped, so the post starts, fills the sockets
    // and then stalls.
    peer.pause();
    TressilTalkData::WaitTimes::setSendTimeoutSeconds(0.3);
    auto sender = open("sender");
    const std::string large(16u << 20, 'x');  // more than the sockets hold
    auto start = Clock::now();
    EXPECT_FALSE(sender->send(SoString("stopped"), so(large)));
    // The lower bound lies a little under the 0.3 s set above; it shows that the post really
    // waited.
    EXPECT_GE(secondsSince(start), 0.25);
    EXPECT_LT(secondsSince(start), 3.0);
    peer.resume();
}

// A half-sent block on one connection must neither delay nor mix with a block on another. The raw
// connection announces 64 bytes and sends 4, "whole" overtakes it, and the 60 bytes sent later
// complete the first block.
TEST_F(TransportTest, StalledSenderDoesNotHoldUpTheReceiver)
{
    auto receiver = open("receiver");
    int stalled = connectTo("receiver");
    ASSERT_GE(stalled, 0);
    ASSERT_EQ(write(stalled, "\x40\x00\x00\x00half", 8), 8);  // 64 bytes announced, 4 sent
    auto sender = open("sender");
    ASSERT_TRUE(sender->send(SoString("receiver"), SoString("whole")));
    auto start = Clock::now();
    EXPECT_EQ(receiveBlocks(*receiver, 1), 1);
    EXPECT_LT(secondsSince(start), 1.0);
    EXPECT_EQ(str(receiver->getMessages()), "whole");
    // The stalled sender's block is still completed later on its own connection.
    ASSERT_TRUE(write(stalled, std::string(60, 'h').data(), 60) == 60);
    EXPECT_EQ(receiveBlocks(*receiver, 1), 1);
    EXPECT_EQ(str(receiver->getMessages()), "half" + std::string(60, 'h'));
    close(stalled);
}

TEST_F(TransportTest, OneCallTakesInABoundedNumberOfBlocks)
{
    auto receiver = open("receiver");
    // All in one write, so that they wait together before the receiver takes anything in.
    const long extra = 5;
    std::string blocks;
    // The letter is added as a separate string because b is a hexadecimal digit: written directly
    // after \x00 it would become part of that escape. Each block is thus 5 bytes, 4 for the length
    // and 1 for the text.
    for (long i = 0; i < PosixInterAppStream::kMaxPendingBlocks + extra; ++i)
        blocks += std::string("\x01\x00\x00\x00", 4) + "b";
    int fd = connectTo("receiver");
    ASSERT_GE(fd, 0);
    ASSERT_EQ(write(fd, blocks.data(), blocks.size()), ssize_t(blocks.size()));
    // Counts the blocks already taken in. The limit shows because receive stops there although
    // more bytes wait in the socket.
    auto drain = [&receiver] {
        long count = 0;
        while (receiver->receive())
            ++count;
        return count;
    };
    ASSERT_TRUE(receiver->messagePending());
    EXPECT_EQ(drain(), PosixInterAppStream::kMaxPendingBlocks);
    // The second call takes in the 5 blocks left over, so the limit postpones blocks and drops
    // none.
    ASSERT_TRUE(receiver->messagePending());
    EXPECT_EQ(drain(), extra);
    EXPECT_EQ(receiver->getMessages().length(), PosixInterAppStream::kMaxPendingBlocks + extra);
    close(fd);
}

TEST_F(TransportTest, MoreSendersThanConnectionsLoseNoBlock)
{
    // Senders keep their connection for the next post; past the port's limit of connections
    // the least recent is ended to let the next one in, and its next post goes on a new one.
    const int senders = int(vnos::PortLimits().maxConnections) + 16;
    auto receiver = open("receiver");
    std::vector<std::unique_ptr<BaseInterAppStream>> streams;
    for (int i = 0; i < senders; ++i)
        streams.push_back(open(("sender" + std::to_string(i)).c_str()));
    // Atomic because the posting thread counts while the test's own thread reads.
    std::atomic<int> failed(0);
    auto postAll = [&](const char* round) {
        for (int i = 0; i < senders; ++i)
            if (!streams[std::size_t(i)]->send(SoString("receiver"), so(round + std::to_string(i) + ";")))
                ++failed;
    };
    for (const char* round : {"a", "b"}) {
        // Posting runs beside the receiver, since a post may have to wait until the receiver takes
        // something in. The second round finds some connections kept and others ended.
        std::thread posting(postAll, round);
        // A check that returns from the test here would destroy a thread not yet joined, which
        // ends the whole program.
        EXPECT_EQ(receiveBlocks(*receiver, senders), senders) << round;
        posting.join();
        EXPECT_EQ(failed.load(), 0) << round;
        std::string text = str(receiver->getMessages());
        // The semicolon closes each number, so a search for a1; does not match a12;.
        for (int i = 0; i < senders; ++i)
            EXPECT_NE(text.find(round + std::to_string(i) + ";"), std::string::npos) << round << i;
    }
}

TEST_F(TransportTest, PostsFromAnotherUserAreRefused)
{
    if (geteuid() != 0) {
        // No second user to be had: the check that every accepted connection passes.
        EXPECT_TRUE(vnos::LocalPort::peerAllowed(geteuid()));
        EXPECT_FALSE(vnos::LocalPort::peerAllowed(geteuid() + 1));
        return;
    }
    auto receiver = open("receiver");
    const std::string path
        = vnos::PortFolder::socketPath(std::string(BaseInterAppStream::kPortNamePrefix) + "receiver");
    // The child leaves through _exit on each path, so it does not run the remaining tests or the
    // parent's exit handlers. Its code tells the cases apart: 2 for no change of user, 1 for no
    // connection or an incomplete write, 0 for a block sent.
    pid_t child = fork();
    if (child == 0) {
        // Another user id on the connection, while the files stay reachable: the peer
        // credentials carry the effective user, file access the file-system user.
        if (seteuid(65534) != 0)
            _exit(2);
        // Has to follow seteuid, which also changes the file-system user.
        setfsuid(0);
        int fd = connectTo("receiver");
        _exit(fd >= 0 && writeBlock(fd, "intruder") ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0) << "the other user could not reach the port";
    auto sender = open("sender");
    ASSERT_TRUE(sender->send(SoString("receiver"), SoString("friend")));
    // The child has finished, so its block was sent before the friend's. Asking for two blocks and
    // getting one shows that the first was refused and not merely late.
    EXPECT_EQ(receiveBlocks(*receiver, 2, 500), 1);
    EXPECT_EQ(str(receiver->getMessages()), "friend");
}

TEST_F(TransportTest, RefusedPortFolderFailsEveryPortOperation)
{
    auto probe = open("probe");
    ASSERT_TRUE(probe->isGood());
    // Group access is enough to make the folder refused. The check applies on each operation and
    // not just at opening: probe was opened before, yet can no longer post even to itself. With
    // 0700 restored, opening works again.
    ASSERT_EQ(chmod(portFolder().c_str(), 0770), 0);
    EXPECT_FALSE(open("other")->isGood());
    EXPECT_FALSE(probe->canOpen(SoString("free")));
    EXPECT_FALSE(probe->send(SoString("probe"), SoString("x")));
    EXPECT_EQ(str(TressilTalkUtils::ping(SoString("app"), true, SoString("STATUS"), 1, 0, nullptr, nullptr)), "")
        << "no ping stream without a usable folder";
    ASSERT_EQ(chmod(portFolder().c_str(), 0700), 0);
    EXPECT_TRUE(open("other")->isGood());
}

// The name is lowered and gets the suffix #ping. A second init with the same name must release the
// old stream first, or the new one would become kod_1-19.0#ping, just as srd-2.0#ping becomes
// srd_1-2.0#ping while another stream holds it.
TEST_F(TransportTest, PingStreamIsNamedAfterTheApplication)
{
    InterAppStream::InitTerm::init(SoString("KOD-19.0"));
    ASSERT_NE(InterAppStream::get(), nullptr);
    EXPECT_EQ(str(InterAppStream::get()->getName()), "kod-19.0#ping");
    InterAppStream::InitTerm::init(SoString("KOD-19.0"));
    EXPECT_EQ(str(InterAppStream::get()->getName()), "kod-19.0#ping") << "replaced, so the name was free again";
    {
        auto taken = open("srd-2.0#ping");
        InterAppStream::InitTerm::init(SoString("srd-2.0"));
        EXPECT_EQ(str(InterAppStream::get()->getName()), "srd_1-2.0#ping");
    }
    // Frees the name. The next get makes a new stream under the default name, since no application
    // name has been given after the exit.
    InterAppStream::InitTerm::exit();
    EXPECT_TRUE(open("probe")->canOpen(SoString("srd_1-2.0#ping")));
    ASSERT_NE(InterAppStream::get(), nullptr);
    EXPECT_EQ(str(InterAppStream::get()->getName()), "interappstream-1.0");
}
