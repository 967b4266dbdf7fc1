#include <gtest/gtest.h>

#include <sstream>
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

}  // namespace
