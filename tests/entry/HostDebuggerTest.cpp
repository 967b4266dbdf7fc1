// The host program's debugger set-up end to end: a script that stops at a `debugger;` statement
// in vnhost is reported to the test debugger, which lets it go on to its end.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>
#include <string>

#include "ChildProcess.h"
#include "DebuggerProcess.h"

namespace entrytest {

using testsupport::ChildProcess;

TEST(HostDebuggerTest, ABreakInTheHostReachesTheDebuggerAndTheScriptGoesOn)
{
    char const* tmp = std::getenv("TMPDIR");
    std::string folder = std::string(tmp ? tmp : "/tmp") + "/hostdebugger.XXXXXX";
    ASSERT_NE(mkdtemp(folder.data()), nullptr);
    std::string const script = folder + "/stop.js";
    std::ofstream(script) << "var x = 41;\ndebugger;\nx = x + 1;\n";

    DebuggerProcess debugger(
        folder, {"expect Break", "send Eval Engine=main | x", "send Continue Engine=main", "expect Exit"});
    ASSERT_TRUE(debugger.start("korvenadristel-22.0#vdbg")) << debugger.log();
    ChildProcess host({VNHOST, script});
    std::string const output = host.ReadToEnd(20000);
    EXPECT_EQ(host.Wait(), 0) << output;
    ASSERT_TRUE(debugger.waitFor("DONE", nullptr)) << debugger.log();
    EXPECT_TRUE(debugger.lines("FAIL").empty()) << debugger.log();
    auto const notes = debugger.lines("NOTE Break");
    ASSERT_EQ(notes.size(), 1u) << debugger.log();
    EXPECT_NE(notes[0].find("CurrentLine=1"), std::string::npos) << notes[0];
    auto const replies = debugger.lines("REPLY");
    ASSERT_FALSE(replies.empty()) << debugger.log();
    EXPECT_EQ(replies[0], "REPLY 0 number,41");
    EXPECT_EQ(debugger.lines("NOTE Exit").size(), 1u) << debugger.log();
}

}  // namespace entrytest
