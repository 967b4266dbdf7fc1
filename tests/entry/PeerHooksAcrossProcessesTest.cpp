#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "ChildProcess.h"
#include "EntryApiFixture.h"
#include "PeerSendWait.h"
#include "lt/PeerRequestMessages.h"

namespace entrytest {
namespace {

using testsupport::ChildProcess;

// The catalogue application as a program of its own (ttpeer's endpoint, which prints each message
// it handles): a request of the host reaches it as the script the hook made, over the transport.
class PeerHooksAcrossProcessesTest : public EntryApiTest {
protected:
    void TearDown() override
    {
        VN::PeerSendWait::Reset();
        EntryApiTest::TearDown();
    }
};

TEST_F(PeerHooksAcrossProcessesTest, ASlideShowRequestReachesThePeerProgramAsItsScript)
{
    ChildProcess peer({TTPEER, "endpoint", "srdhoardex-22.0"});
    std::optional<std::string> const ready = peer.ReadLineStartingWith("READY ");
    ASSERT_TRUE(ready.has_value());
    ASSERT_EQ(ready->substr(6), "srdhoardex-22.0");

    VN::PeerSendWait::SetLongSliceMilliseconds(1);
    VN::Initialize();
    LT::OpenSlideShow request;
    request.mPath = u"/media/it's a show.mov";
    kelcore::messaging::BroadcastMessage(LT::kStation_ScriptManager, request);
    std::optional<std::string> const got = peer.ReadLineStartingWith("GOT ");
    ASSERT_TRUE(got.has_value());
    EXPECT_NE(got->find("open_slideshow('/media/it\\'s a show.mov');"), std::string::npos) << *got;
}

}  // namespace
}  // namespace entrytest
