/*
 * Checks that the host log keeps calls in order, prints them, passes each to a sink and limits
 * what it stores. The log is one object for the whole process, so each test clears it before and
 * after, and the one that sets a sink and a bound puts both back.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "base/HostLog.h"

namespace {

TEST(HostLog, KeepsCallsInOrderAndPrintsOneLineEach)
{
    host::HostLog& log = host::HostLog::Instance();
    log.Clear();
    log.Record("TVN::MessageBox", {"boom", "Script Execution Error"});
    log.Record("LT::Undo");
    std::vector<std::thread> threads;
    for (int i = 0; i < 4; ++i) {
        threads.emplace_back([&log] {
            for (int k = 0; k < 100; ++k)
                log.Record("Tick", {"x"});
        });
    }
    for (auto& thread : threads)
        thread.join();

    // Two calls from this thread and 4 * 100 from the others make 402. The threads started after
    // the first call was recorded, so it stays in front however they interleave.
    auto const entries = log.Entries();
    ASSERT_EQ(entries.size(), 402u);
    EXPECT_EQ(entries[0].call, "TVN::MessageBox");
    EXPECT_EQ(log.EntriesOf("Tick").size(), 400u);

    log.Clear();
    log.Record("TVN::MessageBox", {"boom", "Script Execution Error"});
    log.Record("LT::Undo");
    std::ostringstream out;
    log.Print(out);
    EXPECT_EQ(out.str(), "TVN::MessageBox(boom, Script Execution Error)\nLT::Undo()\n");
    log.Clear();
}

// However many calls a script makes, the log streams each of them and keeps only a bounded tail.
TEST(HostLog, StreamsEveryCallAndKeepsABoundedTail)
{
    host::HostLog& log = host::HostLog::Instance();
    log.Clear();
    std::size_t streamed = 0;
    std::string lastLine;
    log.SetSink([&](std::string const& line) {
        ++streamed;
        lastLine = line;
    });
    log.SetTailBytes(64 * 1024);
    std::size_t const calls = 200000;
    for (std::size_t i = 0; i < calls; ++i)
        log.Record("LT::Undo", {std::to_string(i)});
    EXPECT_EQ(streamed, calls);
    EXPECT_EQ(lastLine, "LT::Undo(199999)");
    auto const tail = log.Entries();
    ASSERT_FALSE(tail.empty());
    EXPECT_LT(tail.size(), 2000u);
    EXPECT_EQ(tail.back().args, std::vector<std::string> {"199999"});
    // The arguments count up from 0, so this shows that the tail is the unbroken end of the run:
    // with 1000 entries kept, the first would be 199000.
    EXPECT_EQ(tail.front().args, std::vector<std::string> {std::to_string(calls - tail.size())});

    // One call larger than the bound is still the latest one.
    log.Record("TVN::MessageBox", {std::string(100 * 1024, 'x')});
    EXPECT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.LastCall(), "TVN::MessageBox");

    // The sink refers to locals of this test and must be removed before they go out of scope.
    log.SetSink({});
    log.SetTailBytes(host::HostLog::kDefaultTailBytes);
    log.Clear();
}

}  // namespace
