#include <limits>
#include <string>
#include <vector>

#include "DOM/timeline/SequenceObject.h"
#include "TimelineProjectFixture.h"
#include "model/TimelineEdits.h"
#include "kelcore/classref/NullInterfaceException.h"
#include "mk/views/Views.h"

namespace objectmodeltest {
namespace {

using host::model::HostModel;
using host::model::RenderSegment;

class SequencePlayheadTest : public TimelineProjectTest {
protected:
    std::string BarFrames()
    {
        return Eval("[s.getRedBarFrames(), s.getGreenBarFrames(), s.getEmptyBarFrames()].join()");
    }
};

TEST_F(SequencePlayheadTest, ThePlayheadGoesWhereTheSecondsSayAndIsReadBackAsANewTimeObject)
{
    struct Case {
        char const* seconds;
        std::int64_t ticks;
    };
    Case const cases[] = {
        {"0", 0},
        {"1", kSecond},
        {"2.5", 5 * kSecond / 2},
        {"1e-13", 0},  // less than a tick
        {"3.5", 7 * kSecond / 2},
        {"36000", 4 * kSecond},  // past the end of the 4 s sequence: at its end, as a host's playhead
        {"4.0000001", 4 * kSecond},
    };
    for (Case const& c : cases) {
        EXPECT_EQ(Eval(std::string("s.setCTI(") + c.seconds + ")"), "true") << c.seconds;
        EXPECT_EQ(Edited().playerPosition, c.ticks) << c.seconds;
        EXPECT_EQ(Eval("s.CTI.ticks"), std::to_string(c.ticks)) << c.seconds;
    }
    EXPECT_EQ(Eval("s.setCTI(-1)"), "true");  // the host keeps its playhead on the timeline
    EXPECT_EQ(Edited().playerPosition, 4 * kSecond);

    host::HostLog::Instance().Clear();
    for (char const* call : {"s.setCTI()", "s.setCTI(NaN)", "s.setCTI(Infinity)", "s.setCTI(-1e300)", "s.setCTI('x')",
             "s.setWorkInPoint(NaN)", "s.setWorkOutPoint(4e7)", "s.setWorkInOutPoints(1)",
             "s.setWorkInOutPoints(1, Infinity)"})
        EXPECT_EQ(Eval(call), kBadArguments) << call;
    EXPECT_TRUE(host::HostLog::Instance().Entries().empty());

    EXPECT_EQ(Eval("var first = s.CTI; var second = s.CTI; [first === second, second.secs].join()"), "false,4");
    EXPECT_EQ(Eval("first.ticks"), kInvalidObject);
    EXPECT_EQ(HostModel::Instance().UndoCount(), 0u);  // moving the playhead is no edit

    // setCTIAtFrame moves the playhead of the sequence the timeline shows, at its frame rate.
    HostModel::Instance().Adjust([](host::model::ProjectState& state) {
        state.project.activeSequence = state.project.sequences.at(1);
        host::model::TrackItem clip;  // 2 s long, so that the playhead has room
        clip.id = HostModel::Instance().NewId();
        clip.track = state.sequences.at(state.project.activeSequence).videoTracks.at(0);
        clip.kind = MK::kTrackItemType_Clip;
        clip.end = 2 * kSecond;
        state.tracks.at(clip.track).items.push_back(clip.id);
        state.items.emplace(clip.id, clip);
    });
    EXPECT_EQ(
        Eval("[s.setCTIAtFrame(25), s.name, s.CTI.ticks].join()"), "true,Other," + std::to_string(25 * 8475667200));
    // A frame past the end (-1 reaches the member as 4294967295) puts the playhead at the end.
    std::int64_t const end = host::model::SequenceEnd(State(), State().sequences.at(State().project.sequences.at(1)));
    EXPECT_EQ(Eval("[s.setCTIAtFrame(-1), s.CTI.ticks].join()"), "true," + std::to_string(end));
}

TEST_F(SequencePlayheadTest, TheWorkAreaIsSetAsOneUndoStepAndReadBack)
{
    EXPECT_EQ(Eval("[s.workInPoint.ticks, s.workOutPoint.ticks].join()"), "0,0");
    EXPECT_EQ(Eval("s.setWorkInOutPoints(1, 3)"), "true");
    EXPECT_EQ(Edited().workArea.in, kSecond);
    EXPECT_EQ(Edited().workArea.out, 3 * kSecond);
    EXPECT_EQ(Eval("[s.workInPoint.secs, s.workOutPoint.ticks].join()"), "1," + std::to_string(3 * kSecond));

    // Passed in the script's order; the host refuses an out point before the in point.
    EXPECT_EQ(Eval("s.setWorkInOutPoints(2, 1)"), "true");
    EXPECT_EQ(host::HostLog::Instance().EntriesOf("LT::SequenceActions::SetWorkInOutPoint").back().args,
        (std::vector<std::string> {"Edit", std::to_string(2 * kSecond), std::to_string(kSecond), "true"}));
    EXPECT_EQ(Edited().workArea.out, 3 * kSecond);

    // Moving one end past the other takes it along.
    EXPECT_EQ(Eval("s.setWorkInPoint(4)"), "true");
    EXPECT_EQ(Edited().workArea.out, 4 * kSecond);
    EXPECT_EQ(Eval("s.setWorkOutPoint(0.5)"), "true");
    EXPECT_EQ(Edited().workArea.in, kSecond / 2);
    EXPECT_EQ(HostModel::Instance().UndoCount(), 3u);
    EXPECT_EQ(Eval("s.setWorkInPoint(-1)"), "true");  // refused: before the start
    EXPECT_EQ(Edited().workArea.in, kSecond / 2);

    EXPECT_EQ(Eval("app.undo()"), "true");
    EXPECT_EQ(Edited().workArea.in, 4 * kSecond);
    EXPECT_EQ(Edited().workArea.out, 4 * kSecond);
    EXPECT_EQ(Eval("s.setWorkOutPoint(6, false)"), "true");  // not undoable
    EXPECT_EQ(Edited().workArea.out, 6 * kSecond);
    EXPECT_EQ(HostModel::Instance().UndoCount(), 2u);
}

// Edit is 4 s long at 25 frames per second: 100 frames.
TEST_F(SequencePlayheadTest, TheRenderBarCountersSumTheFramesOfTheirSegments)
{
    std::int64_t const kOpen = std::numeric_limits<std::int64_t>::max();
    std::int32_t const kBar = host::model::kRenderSegmentBar;
    std::int32_t const kEmpty = host::model::kRenderSegmentEmpty;
    AdjustEdited([&](host::model::Sequence& sequence) {
        sequence.renderSegments = {
            {0, kSecond, kBar, false},                        // red: 25 frames
            {kSecond, 2 * kSecond, kBar, true},               // green: 25
            {2 * kSecond, 5 * kSecond / 2, kEmpty, false},    // empty: 12.5, so 12
            {5 * kSecond / 2, 5 * kSecond / 2, kBar, false},  // no length
            {3 * kSecond, 2 * kSecond, kBar, true},           // ends before it starts
            {3 * kSecond, kOpen, kBar, false},                // red to the sequence's end: 25
            {4 * kSecond, kOpen, kEmpty, false},              // the timeline past its end: not counted
        };
    });
    EXPECT_EQ(BarFrames(), "50,25,12");

    // Rendering makes the red bars of the work area green, or all of them when it is empty.
    ASSERT_EQ(Eval("s.setWorkInOutPoints(0, 0.5)"), "true");
    EXPECT_EQ(Eval("kod.enablePerformanceLogging() && s.renderPreview()"), "true");
    EXPECT_EQ(BarFrames(), "25,50,12");
    ASSERT_EQ(Eval("s.setWorkInOutPoints(0, 0)"), "true");
    EXPECT_EQ(Eval("s.renderPreview()"), "true");
    EXPECT_EQ(BarFrames(), "0,75,12");
    // Each render tells the performance data what it rendered.
    EXPECT_EQ(Eval("kod.getRenderPerformanceData().join()"), "SegmentsRendered:1,SegmentsRendered:2");
    EXPECT_EQ(Eval("s.deleteRenderedFiles()"), "true");
    EXPECT_EQ(BarFrames(), "75,0,12");

    // A sequence without frames counts none.
    AdjustEdited([&](host::model::Sequence& sequence) { sequence.videoFrameDuration = kOpen; });
    EXPECT_EQ(BarFrames(), "0,0,0");
    AdjustEdited([&](host::model::Sequence& sequence) { sequence.videoFrameDuration = 0; });
    EXPECT_EQ(BarFrames(), "0,0,0");
}

TEST_F(SequencePlayheadTest, WithoutASequenceTheSettersAndCountersFailAndWithoutAVideoGroupTheCountersGiveZero)
{
    boost::intrusive_ptr<KVR::DOM::SequenceObject> removed(new KVR::DOM::SequenceObject);
    EXPECT_THROW(removed->SetSequence(host::views::ViewOfSequence(host::model::kNoEntry)),
        kelcore::classref::NullInterfaceException);  // its tracks cannot be listed
    EXPECT_EQ(removed->GetRedBarFrames(), 0u);
    EXPECT_EQ(removed->GetEmptyBarFrames(), 0u);

    KVR::DOM::SequenceObject unbound;
    EXPECT_THROW(unbound.SetCTI(1.0), kelcore::classref::NullInterfaceException);
    EXPECT_THROW(unbound.SetWorkInOutPoints(1.0, 2.0, true), kelcore::classref::NullInterfaceException);
    EXPECT_THROW(unbound.GetGreenBarFrames(), kelcore::classref::NullInterfaceException);
    EXPECT_TRUE(host::HostLog::Instance().Entries().empty());
}

}  // namespace
}  // namespace objectmodeltest
