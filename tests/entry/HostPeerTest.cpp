#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <filesystem>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "ChildProcess.h"
#include "EntryFixture.h"
#include "TressilTalkMessage.h"

namespace entrytest {
namespace {

using testsupport::ChildProcess;

using Message = VlObjects::TressilTalk::Message;

std::string const kHostEndpoint = "korvenadristel-22.0";

std::string Text(VlObjects::SoString const& text)
{
    return std::string(text.text(), static_cast<std::size_t>(text.length()));
}

// The messages of the blocks that the serving peer prints, until one of the type arrives.
std::unique_ptr<Message> AwaitMessageOfType(ChildProcess& peer, std::string const& type)
{
    std::string const block = "BLOCK ";
    while (std::optional<std::string> line = peer.ReadLineStartingWith(block)) {
        std::optional<std::string> const bytes = peer.ReadBytes(std::stoul(line->substr(block.size())));
        if (!bytes)
            return nullptr;
        char const* next = bytes->c_str();
        while (*next != '\0') {
            std::unique_ptr<Message> message(new Message);
            char const* const after = message->readFromString(next);
            if (!after || after <= next)
                break;
            next = after;
            if (Text(message->mType) == type)
                return message;
        }
    }
    return nullptr;
}

// A script that tells the watching peer (%1) it runs, then loops for ever.
char const kLoopingScript[] = "var m = new TressilTalk();\n"
                              "m.target = '%1';\n"
                              "m.body = 'looping';\n"
                              "m.send();\n"
                              "while (true) {}\n";
// The same, waiting in the host for as long as an unsigned wait can (49.7 days).
char const kWaitingScript[] = "var m = new TressilTalk();\n"
                              "m.target = '%1';\n"
                              "m.body = 'looping';\n"
                              "m.send();\n"
                              "kod.wait(-1);\n";

// A peer that prints "GOT" for each message it handles: it learns when a script runs.
struct Watcher {
    ChildProcess process {{TTPEER, "endpoint", "loopwatch-1.0"}};
    std::string name;

    bool Start()
    {
        std::optional<std::string> const ready = process.ReadLineStartingWith("READY ");
        if (ready)
            name = ready->substr(6);
        return ready.has_value();
    }
    bool SawTheLoop() { return process.ReadLineStartingWith("GOT ").has_value(); }
};

std::string WithTarget(std::string text, std::string const& target)
{
    text.replace(text.find("%1"), 2, target);
    return text;
}

// The host program idling with its endpoint up; a second program of ttpeer's sends it a script
// message in the wire format, and a third takes the reply in.
TEST(HostPeerTest, APeersScriptRunsInTheIdlingHostAndItsResultComesBack)
{
    TempFolder folder;
    std::string const script = folder.Write("greeting.js", "var greeting = '%1';");
    ChildProcess host({VNHOST, "--idle", "60", script, "hello"});
    ASSERT_TRUE(host.ReadLineStartingWith("idling"));

    ChildProcess replies({TTPEER, "serve", "entrypeer-1.0"});
    std::optional<std::string> const ready = replies.ReadLineStartingWith("READY ");
    ASSERT_TRUE(ready);

    struct Case {
        char const* body;
        char const* type;
        char const* reply;
    };
    std::vector<Case> const cases = {
        {"greeting + ', ' + 6 * 7", "Result", "hello, 42"},
        {"var = ;", "Error", "SyntaxError"},
    };
    unsigned long serial = 1;
    for (Case const& c : cases) {
        Message message;
        message.mTarget.assign(kHostEndpoint.c_str());
        message.mSender.assign(ready->substr(6).c_str());
        message.mType.assign("Vorlang");
        message.mResponseRequest.assign("Result Error");
        message.mSerialNumber = serial++;
        message.mBody.assign(c.body);
        VlObjects::SoString wire;
        ASSERT_TRUE(message.writeToString(wire));
        ChildProcess post({TTPEER, "post", kHostEndpoint, Text(wire)});
        EXPECT_EQ(post.Wait(), 0) << c.body;

        std::unique_ptr<Message> const reply = AwaitMessageOfType(replies, c.type);
        ASSERT_TRUE(reply) << c.body;
        EXPECT_NE(Text(reply->mBody).find(c.reply), std::string::npos) << Text(reply->mBody);
    }

    host.Signal(SIGTERM);
    std::string const output = host.ReadToEnd();
    EXPECT_EQ(host.Wait(), 0) << output;
    // A peer's failing script is answered to the peer; the host shows no box for it.
    EXPECT_EQ(output.find("TVN::MessageBox"), std::string::npos) << output;
    EXPECT_NE(output.find("result: 0x00000000"), std::string::npos) << output;
}

// ttpeer send, a peer application's way of sending a script: it prints the result, or the error's
// code and text with exit status 1; the idling host logs each peer script with its outcome.
TEST(HostPeerTest, APeerSendsAScriptAndPrintsItsReply)
{
    TempFolder folder;
    std::string const script = folder.Write("idle.js", "1;");
    ChildProcess host({VNHOST, "--idle", "60", script});
    ASSERT_TRUE(host.ReadLineStartingWith("idling"));
    struct Case {
        std::string target;
        char const* script;
        int status;
        char const* printed;
        char const* logged;
    };
    std::vector<Case> const cases = {
        {kHostEndpoint, "6*7", 0, "42\n", "peer script(ttpeer-send-1.0, 6*7, result: 42)"},
        {kHostEndpoint, "var = ;", 1, "ttpeer: error 25: Error 25: SyntaxError",
            "peer script(ttpeer-send-1.0, var = ;, error 25: Error 25: SyntaxError"},
        {kHostEndpoint, "kod.project.getBinAt()", 1, "ttpeer: error 20: Error 20: Bad argument list",
            "peer script(ttpeer-send-1.0, kod.project.getBinAt(), error 20:"},
        {"nobody-1.0", "6*7", 1, "ttpeer: error 59: ERROR: LAUNCHING IS SUPPRESSED", nullptr},
    };
    for (Case const& c : cases) {
        ChildProcess send({"/bin/sh", "-c", "exec \"$0\" \"$@\" 2>&1", TTPEER, "send", c.target, c.script});
        std::string const printed = send.ReadToEnd();
        EXPECT_EQ(send.Wait(), c.status) << c.script << "\n" << printed;
        EXPECT_EQ(printed.rfind(c.printed, 0), 0u) << c.script << "\n" << printed;
    }
    host.Signal(SIGTERM);
    std::string const output = host.ReadToEnd();
    EXPECT_EQ(host.Wait(), 0) << output;
    for (Case const& c : cases) {
        if (c.logged) {
            EXPECT_NE(output.find(c.logged), std::string::npos) << c.logged << "\n" << output;
        }
    }
}

// A peer's message that names no sender has nobody to answer: the host drops it, frees it (a
// sanitizer build's leak check fails the host's exit otherwise) and goes on serving.
TEST(HostPeerTest, AMessageWithoutASenderIsDroppedAndTheHostGoesOnServing)
{
    TempFolder folder;
    std::string const script = folder.Write("idle.js", "1;");
    ChildProcess host({VNHOST, "--idle", "60", script});
    ASSERT_TRUE(host.ReadLineStartingWith("idling"));
    ChildProcess replies({TTPEER, "serve", "entrypeer-1.0"});
    std::optional<std::string> const ready = replies.ReadLineStartingWith("READY ");
    ASSERT_TRUE(ready);

    // The writer of this side refuses a message without a sender; a peer's need not.
    std::string const withoutSender
        = "@TR>Version:2.05\nTarget:" + kHostEndpoint + "\nType:Vorlang\nSerial-Number:1\nContent-Length:5\n\n1 + 1\n";
    for (int copy = 0; copy < 3; ++copy) {
        ChildProcess post({TTPEER, "post", kHostEndpoint, withoutSender});
        EXPECT_EQ(post.Wait(), 0);
    }
    Message message;
    message.mTarget.assign(kHostEndpoint.c_str());
    message.mSender.assign(ready->substr(6).c_str());
    message.mType.assign("Vorlang");
    message.mResponseRequest.assign("Result Error");
    message.mSerialNumber = 1;
    message.mBody.assign("6 * 7");
    VlObjects::SoString wire;
    ASSERT_TRUE(message.writeToString(wire));
    ChildProcess post({TTPEER, "post", kHostEndpoint, Text(wire)});
    EXPECT_EQ(post.Wait(), 0);
    std::unique_ptr<Message> const reply = AwaitMessageOfType(replies, "Result");
    ASSERT_TRUE(reply);
    EXPECT_EQ(Text(reply->mBody), "42");

    host.Signal(SIGTERM);
    std::string const output = host.ReadToEnd();
    EXPECT_EQ(host.Wait(), 0) << output;
}

// SIGINT and SIGTERM stop the host's endless script through the engine's interrupt, also while
// it waits in the host; the run fails with the engine's error and the host shuts down as after
// any failed run.
TEST(HostPeerTest, ASignalStopsTheRunningScriptAndTheHostShutsDown)
{
    TempFolder folder;
    std::string const scripts[] = {folder.Write("loop.js", kLoopingScript), folder.Write("wait.js", kWaitingScript)};
    for (std::string const& script : scripts)
        for (int const signal : {SIGINT, SIGTERM}) {
            Watcher watcher;
            ASSERT_TRUE(watcher.Start());
            ChildProcess host({VNHOST, script, watcher.name});
            ASSERT_TRUE(watcher.SawTheLoop()) << script << " " << signal;
            host.Signal(signal);
            std::string const output = host.ReadToEnd(5000);
            EXPECT_EQ(host.Wait(5000), 1) << script << " " << signal << "\n" << output;
            EXPECT_NE(output.find("Execution stopped"), std::string::npos) << output;
            EXPECT_NE(output.find("result: 0xA00F0001"), std::string::npos) << output;
        }
}

// The host log reaches the output as the calls come: a host killed while its script runs has
// shown what the script asked of it up to then.
TEST(HostPeerTest, AKilledHostHasShownItsLogUpToThen)
{
    TempFolder folder;
    std::string const script = folder.Write("rename-then-loop.js",
        std::string("kod.project.sequence.getVideoTrackAt(0).setName('Streamed');\n") + kLoopingScript);
    Watcher watcher;
    ASSERT_TRUE(watcher.Start());
    ChildProcess host({VNHOST, script, watcher.name});
    ASSERT_TRUE(watcher.SawTheLoop());
    host.Signal(SIGKILL);
    std::string const output = host.ReadToEnd(5000);
    EXPECT_EQ(host.Wait(5000), -1);
    EXPECT_NE(output.find("host log:\nLT::Track::SetName(Sequence 01/Video 1, Streamed)\n"), std::string::npos)
        << output;
}

// A long series of frame images (about 50 000 here, under the series limit) ends at the signal
// between two frames, not after the last one.
TEST(HostPeerTest, ASignalStopsAFrameSeriesBetweenTwoFrames)
{
    TempFolder folder;
    std::filesystem::path const frames = std::filesystem::path(folder.Path()) / "frames";
    std::string const script = folder.Write("frames.js",
        "var s = kod.project.sequence; var c = s.getVideoTrackAt(0).getItemAt(4);\n"
        "c.select(); c.moveInTrack(1996);\n"
        "s.generateFrameImages('"
            + (frames / "f").string() + "', 1);\n");
    for (int const signal : {SIGINT, SIGTERM}) {
        std::filesystem::remove_all(frames);
        ChildProcess host({VNHOST, script});
        // The series has begun once its first image is there (a folder not yet made is no image).
        auto const begun = [&frames] {
            std::error_code missing;
            return !std::filesystem::is_empty(frames, missing) && !missing;
        };
        for (int wait = 0; wait < 200 && !begun(); ++wait)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        ASSERT_TRUE(begun()) << signal;
        host.Signal(signal);
        std::string const output = host.ReadToEnd(5000);
        EXPECT_EQ(host.Wait(5000), 1) << signal << "\n" << output;
        EXPECT_NE(output.find("Execution stopped"), std::string::npos) << output;
        auto const saved = std::distance(std::filesystem::directory_iterator(frames), {});
        EXPECT_LT(saved, 40000) << signal;
    }
}

// A peer's endless script in the idling host: the signal stops it, the peer is answered with
// the engine's error, and the host ends its idling.
TEST(HostPeerTest, ASignalStopsAPeersRunningScript)
{
    TempFolder folder;
    std::string const script = folder.Write("idle.js", "1;");
    ChildProcess host({VNHOST, "--idle", "60", script});
    ASSERT_TRUE(host.ReadLineStartingWith("idling"));
    ChildProcess replies({TTPEER, "serve", "entrypeer-1.0"});
    std::optional<std::string> const ready = replies.ReadLineStartingWith("READY ");
    ASSERT_TRUE(ready);
    Watcher watcher;
    ASSERT_TRUE(watcher.Start());

    Message message;
    message.mTarget.assign(kHostEndpoint.c_str());
    message.mSender.assign(ready->substr(6).c_str());
    message.mType.assign("Vorlang");
    message.mResponseRequest.assign("Result Error");
    message.mSerialNumber = 1;
    message.mBody.assign(WithTarget(kLoopingScript, watcher.name).c_str());
    VlObjects::SoString wire;
    ASSERT_TRUE(message.writeToString(wire));
    ChildProcess post({TTPEER, "post", kHostEndpoint, Text(wire)});
    EXPECT_EQ(post.Wait(), 0);
    ASSERT_TRUE(watcher.SawTheLoop());

    host.Signal(SIGINT);
    std::unique_ptr<Message> const reply = AwaitMessageOfType(replies, "Error");
    ASSERT_TRUE(reply);
    EXPECT_NE(Text(reply->mBody).find("Execution stopped"), std::string::npos) << Text(reply->mBody);
    std::string const output = host.ReadToEnd(5000);
    EXPECT_EQ(host.Wait(5000), 0) << output;
    EXPECT_NE(output.find("result: 0x00000000"), std::string::npos) << output;
    // The host shows the stopped peer script too.
    EXPECT_NE(output.find("peer script(" + ready->substr(6) + ", var m = new TressilTalk();, error"), std::string::npos)
        << output;
    EXPECT_NE(output.find("Execution stopped)"), std::string::npos) << output;
}

}  // namespace
}  // namespace entrytest
