/*
 * Runs the host program as a child process, with requests on its command line, and judges it by
 * the text it prints and its exit code. Each test writes a tiny script into a temporary folder and
 * passes it first, then the requests. Accepted requests must show up in the output in command-line
 * order with exit code 0, while a malformed one must end the program with 2.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ChildProcess.h"
#include "EntryFixture.h"

namespace entrytest {
namespace {

using testsupport::ChildProcess;

// The host's UI requests raised by name after the script, each with its arguments, in order; the
// queries report what the script manager answered.
TEST(HostRequestsTest, TheHostRaisesEachRequestAfterTheScriptInOrder)
{
    TempFolder folder;
    std::string const script = folder.Write("nothing.js", "'ran';");
    // A request takes what follows it up to the next --host-request, so "--" and "Motion" are
    // plain arguments of the second request and do not end its list.
    ChildProcess host({VNHOST, script, "an argument", "--host-request", "OpenSlideShow", folder.Path() + "/a.show",
        "--host-request", "DoMVRManualJobMsg", "1", "2", "--", "Motion", "--host-request", "IsMVRRunning"});
    std::string const output = host.ReadToEnd();
    EXPECT_EQ(host.Wait(), 0) << output;
    std::size_t const slideShow = output.find("host::HostRequests::Raise(OpenSlideShow, " + folder.Path() + "/a.show)");
    std::size_t const job = output.find("host::HostRequests::Raise(DoMVRManualJobMsg, 1, 2, --, Motion)");
    std::size_t const answer = output.find("host::HostRequests::Answer(LT::IsMVRRunning, false)");
    EXPECT_NE(slideShow, std::string::npos) << output;
    // A failed find gives npos, the largest value, so a missing job would pass here but fail the
    // next comparison.
    EXPECT_LT(slideShow, job) << output;
    EXPECT_LT(job, answer) << output;
    EXPECT_NE(answer, std::string::npos) << output;
}

TEST(HostRequestsTest, AnUnknownRequestOrOneWithTheWrongArgumentsIsAUsageError)
{
    TempFolder folder;
    std::string const script = folder.Write("nothing.js", "1;");
    // In turn: an unknown name, one argument too many, a word where media ids belong, and no name
    // at all.
    for (std::vector<std::string> const& request : {std::vector<std::string> {"--host-request", "NoSuchRequest"},
             std::vector<std::string> {"--host-request", "LaunchSRD", "extra"},
             std::vector<std::string> {"--host-request", "DoDHSlideshowMsg", "one"},
             std::vector<std::string> {"--host-request"}}) {
        std::vector<std::string> arguments {VNHOST, script};
        arguments.insert(arguments.end(), request.begin(), request.end());
        ChildProcess host(arguments);
        std::string const output = host.ReadToEnd();
        EXPECT_EQ(host.Wait(), 2) << request.back() << "\n" << output;
    }
}

}  // namespace
}  // namespace entrytest
