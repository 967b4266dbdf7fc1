/*
 * Starts the host's scripting layer and checks what its hooks send to the peer applications. The
 * peers are endpoints inside this process whose recorders append each script body and serial
 * number to the fixture's maps. A test broadcasts a request on the script manager station, then
 * calls Received, which pumps the endpoint and hands over the bodies. Nothing is recorded until an
 * endpoint is pumped, so bodies and serial numbers are only there after that call.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <boost/make_shared.hpp>

#include "EntryApiFixture.h"
#include "PeerScripts.h"
#include "PeerSendWait.h"
#include "TressilTalk.h"
#include "TressilTalkMessage.h"
#include "TressilTalkMsgHandler.h"
#include "TressilTalkStationRecorder.h"
#include "kelcore/utility/StringConversion.h"
#include "lt/PeerRequestMessages.h"
#include "model/HostModel.h"
#include "vcw/CatalogueMessages.h"
#include "vcw/Stations.h"
#include "yrl/ApplicationMessages.h"

namespace entrytest {
namespace {

using Message = VlObjects::TressilTalk::Message;
using kelcore::messaging::BroadcastMessage;

// All bits set. The recorder reports it as its own serial number and Received polls with it, so
// messages are taken whatever number they carry.
constexpr unsigned long kAnySerial = ~0UL;

// Keeps the bodies of the script messages an endpoint is given.
class BodyRecorder : public VlObjects::TressilTalk::MsgHandler {
public:
    // The vectors belong to the fixture; the recorder only keeps their addresses, so they must
    // outlive the endpoint.
    BodyRecorder(std::vector<std::string>* bodies, std::vector<unsigned long>* serials)
        : mBodies(bodies), mSerials(serials)
    {
    }
    long handleMessage(int, Message& message, VlObjects::SoString*) override
    {
        // Built from pointer and length, so a zero byte inside a body would not cut it short.
        mBodies->emplace_back(message.mBody.text(), static_cast<std::size_t>(message.mBody.length()));
        mSerials->push_back(message.mSerialNumber);
        return 0;
    }
    VlObjects::SoString getMsgType() const override { return VlObjects::SoString("Vorlang"); }
    unsigned long getSerialNumber() const override { return kAnySerial; }

private:
    std::vector<std::string>* mBodies;
    std::vector<unsigned long>* mSerials;
};

// The host's scripting layer started, with the peers as endpoints of this process that record
// what reaches them; they answer the running checks.
class PeerHooksTest : public EntryApiTest {
protected:
    void SetUp() override
    {
        EntryApiTest::SetUp();
        // Shortens the slices of a wait for a peer to a millisecond, so the tests do not sleep for
        // long.
        VN::PeerSendWait::SetLongSliceMilliseconds(1);
        VN::Initialize();
        // Indexing creates each vector on first use. A std::map does not move its elements when
        // others are added, so the addresses given to the recorders stay valid.
        for (char const* name : {"srdhoardex-22.0", "srdeditor-22.0", "mvrworker-22.0"})
            mPeers[name]
                = new VlObjects::TressilTalk(name, new BodyRecorder(&mBodies[name], &mSerials[name]), false, nullptr);
    }

    void TearDown() override
    {
        // A test that deletes a peer itself must also erase its entry, or it would be deleted
        // twice here.
        for (auto& [name, peer] : mPeers)
            delete peer;
        VN::PeerSendWait::Reset();
        // The catalogue is held by a single shared model, so one left behind would change the
        // result of the test that expects none.
        host::model::HostModel::Instance().SetCatalogue({});
        EntryApiTest::TearDown();
    }

    // What the peer has been given since the last look.
    std::vector<std::string> Received(std::string const& name)
    {
        // Pumps until the endpoint reports nothing more, then swaps the bodies out, so each is
        // returned once. The serial numbers stay. The name must be one of the fixture's peers: an
        // unknown one would insert a null pointer and use it.
        while (mPeers[name]->processIncomingMessage(kAnySerial, true)) {}
        std::vector<std::string> bodies;
        bodies.swap(mBodies[name]);
        return bodies;
    }

    static void Request(kelcore::messaging::Message const& message)
    {
        BroadcastMessage(LT::kStation_ScriptManager, message);
    }

    std::map<std::string, VlObjects::TressilTalk*> mPeers;
    std::map<std::string, std::vector<std::string>> mBodies;
    std::map<std::string, std::vector<unsigned long>> mSerials;
};

using Bodies = std::vector<std::string>;

TEST_F(PeerHooksTest, EachRequestSendsItsScriptToItsPeer)
{
    // Ids 11 and 33 have a file and 22 has none. The request for 11, 22 and 33 below therefore
    // gives a script with two entries, the unknown id being left out without a gap.
    host::model::MediaCatalogue catalogue;
    catalogue.available = true;
    catalogue.media[11].filePath = u"/m/a.jpg";
    catalogue.media[33].filePath = u"/m/it's.jpg";
    host::model::HostModel::Instance().SetCatalogue(catalogue);

    LT::OpenSlideShow slideShow;
    slideShow.mPath = u"C:\\show\\x.mov";
    LT::LaunchSRDEditor editor;
    editor.mFile = u"/p/o'k.psd";
    LT::SRDLabelFaces faces;
    faces.mFaceIDs = {5, 17, 42};
    LT::DoDHSlideshowMsg media;
    media.mMediaIDs = boost::make_shared<std::vector<int>>(std::vector<int> {11, 22, 33});
    LT::DoDHSlideshowMsg noMedia;
    noMedia.mMediaIDs = boost::make_shared<std::vector<int>>();
    LT::DoMVRManualJobMsg job;
    job.mMediaIDs = boost::make_shared<std::vector<int>>(std::vector<int> {1, 2});
    job.mParameters = {u"auto"};
    job.mFirst = 4;
    job.mSecond = 9;
    LT::SendMessageToMVR forward;
    // The text holds one backslash and is sent on with one, unlike the slide show path, whose
    // backslashes are doubled for the script's string literal.
    forward.mBody = u"app.cancel('x\\y');";

    struct Case {
        char const* what;
        // Null selects the application suspended message made after the table. The other entries
        // point to the locals above, which have to live as long as the table.
        kelcore::messaging::Message const* message;
        char const* peer;
        Bodies bodies;
    } const cases[] = {
        {"slide show", &slideShow, "srdhoardex-22.0", {"open_slideshow('C:\\\\show\\\\x.mov');"}},
        {"editor", &editor, "srdeditor-22.0", {"var a = new Array ('/p/o\\'k.psd');new_file('full', a);"}},
        {"suspended", nullptr, "srdhoardex-22.0", {VN::peerscripts::kDatabaseRecheckScript}},
        {"faces", &faces, "srdhoardex-22.0", {"SrdLabelFace('5#17#42');"}},
        {"media", &media, "srdhoardex-22.0",
            {"var a = new Array (new Array('/m/a.jpg', ''),new Array('/m/it\\'s.jpg', "
             "''));make_creation('slideShow',a)",
                "bringToFront();"}},
        {"no media", &noMedia, "srdhoardex-22.0",
            {"var a = new Array ();make_creation('slideShow',a)", "bringToFront();"}},
        {"job", &job, "mvrworker-22.0", {"app.domanual('korvenadristel-22.0',[[1,2]],['auto'],4,9);"}},
        // Forwarded as the host wrote it, whether or not the peer runs.
        {"to MVR", &forward, "mvrworker-22.0", {"app.cancel('x\\y');"}},
    };
    YRL::ApplicationSuspendedMessage const suspended;
    for (Case const& c : cases) {
        Request(c.message ? *c.message : suspended);
        EXPECT_EQ(Received(c.peer), c.bodies) << c.what;
        // The receiving peer is looked at again too: its expected bodies were taken by the call
        // before, so anything found now is surplus.
        for (auto& [name, peer] : mPeers)
            EXPECT_EQ(Received(name), Bodies()) << c.what << " reached " << name;
    }
}

TEST_F(PeerHooksTest, EmptyRequestsSendNothing)
{
    // An empty path or face list ends without a message, whereas the media slide show with no ids
    // is still sent, as an empty array.
    LT::OpenSlideShow emptyPath;
    LT::SRDLabelFaces noFaces;
    Request(emptyPath);
    Request(noFaces);
    for (auto& [name, peer] : mPeers)
        EXPECT_EQ(Received(name), Bodies()) << name;
}

TEST_F(PeerHooksTest, ForwardsAndNotificationsReachOnlyRunningPeersInTheirOrder)
{
    LT::SendMessageToDristelHoardex toCatalogue;
    toCatalogue.mBody = u"x('a\\b');";
    VCW::SendMessageToDristelHoardex wrapped;
    wrapped.mBody = toCatalogue.mBody;
    Request(toCatalogue);
    BroadcastMessage(VCW::kStation_VCWDBChangeMessages, wrapped);
    EXPECT_EQ(Received("srdhoardex-22.0"), (Bodies {"x('a\\b');", "x('a\\b');"}));

    // The welcome screens do not run: nothing is sent to them.
    LT::SendMessageToKODWelcomeScreen toWelcome;
    toWelcome.mBody = u"y();";
    LT::SendMessageToSRDWelcomeScreen toLauncher;
    toLauncher.mBody = u"y();";
    Request(toWelcome);
    Request(toLauncher);
    // The two forwards above left serial numbers behind; without them, at(0) below is the number
    // of the notification.
    for (auto& [name, serials] : mSerials)
        serials.clear();

    // The catalogue and the editor run, in that order of the peers. The script-visible class
    // doubles the backslashes of a script body, as the peers expect.
    LT::SendGNSUserNotification notification;
    notification.mEvent = "it's";
    Request(notification);
    Request(LT::SendSyncLimboNotificationToPeers());
    // Escaping "it's" puts one backslash before the quote and the doubling makes it two, which the
    // C++ literal writes as four. Only the catalogue gets the limbo report as well.
    EXPECT_EQ(
        Received("srdhoardex-22.0"), (Bodies {"GNSUserEventNotify('it\\\\'s')", VN::peerscripts::kSyncLimboReport}));
    EXPECT_EQ(Received("srdeditor-22.0"), Bodies {"GNSUserEventNotify('it\\\\'s')"});
    // The lower number belongs to the message made first, so this shows that the catalogue was
    // served before the editor. Both peers have been pumped by now, which at(0) needs.
    EXPECT_LT(mSerials["srdhoardex-22.0"].at(0), mSerials["srdeditor-22.0"].at(0));
    EXPECT_EQ(Received("mvrworker-22.0"), Bodies());
}

TEST_F(PeerHooksTest, WithoutACatalogueTheMediaSlideShowFailsItsContractAndSendsNothing)
{
    LT::DoDHSlideshowMsg media;
    media.mMediaIDs = boost::make_shared<std::vector<int>>(std::vector<int> {1});
    // The failed contract is recorded and also thrown out of the broadcast to the caller.
    EXPECT_ANY_THROW(Request(media));
    ASSERT_EQ(kelcore::debug::ContractViolations().size(), 1u);
    EXPECT_EQ(kelcore::debug::ContractViolations()[0].condition, "manager != NULL");
    EXPECT_EQ(Received("srdhoardex-22.0"), Bodies());
}

TEST_F(PeerHooksTest, QueriesAreAnsweredInTheMessageAndNeedTheirStorage)
{
    // Without its endpoint the worker counts as not running.
    delete mPeers["mvrworker-22.0"];
    mPeers.erase("mvrworker-22.0");
    // Each answer starts as the opposite of what is expected, so a query that wrote nothing would
    // fail.
    bool running = true;
    LT::IsMVRRunning mvr;
    mvr.mAnswer = &running;
    Request(mvr);
    EXPECT_FALSE(running);
    running = false;
    LT::IsSRDHoardexRunning catalogue;
    catalogue.mAnswer = &running;
    Request(catalogue);
    EXPECT_TRUE(running);

    LT::GetDHAppPathViaTR path;
    // The old text shows that an unknown path is answered by clearing the string, not by leaving
    // it alone.
    path.mAnswer = boost::make_shared<kelcore::UTF16String>(u"/stale/path");
    Request(path);
    EXPECT_EQ(*path.mAnswer, u"");  // no catalogue registered

    // Without storage: nothing is written, nothing fails.
    Request(LT::IsMVRRunning());
    Request(LT::IsSRDHoardexRunning());
    Request(LT::GetDHAppPathViaTR());
}

TEST_F(PeerHooksTest, AnUnprocessedIncomingMessageDoesNotHoldTheFaceLabelling)
{
    // Brings back the real slice length in place of the fixture's millisecond, so a wait that
    // should not happen would be noticed as a long delay.
    VN::PeerSendWait::SetLongSliceMilliseconds(VN::PeerSendWait::kLongSliceMilliseconds);
    Message message;
    message.mTarget.assign("korvenadristel-22.0");
    message.mType.assign("Vorlang");
    message.mBody.assign("1;");
    // The host is never pumped in this test, so the message is still waiting when the request is
    // made.
    mPeers["srdeditor-22.0"]->send(message, false, 0, nullptr);
    TressilTalkStationRecorder statuses;
    LT::SRDLabelFaces faces;
    faces.mFaceIDs = {1};
    Request(faces);  // would sleep 20 s if the waiting incoming message counted
    EXPECT_EQ(Received("srdhoardex-22.0"), Bodies {"SrdLabelFace('1');"});
    EXPECT_TRUE(statuses.Of<NQL::SRDLabelFaceStatusMessage>().empty());
}

}  // namespace
}  // namespace entrytest
