/*
 * Checks tick-based time against worked numbers: seconds and video frames are converted both ways,
 * then the ends of the range are probed. Results that do not fit stay at plus or minus kTime_Max
 * instead of wrapping round.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "kelmediatypes/TickTime.h"

namespace {

using namespace kelmediatypes;

TEST(TickTime, SecondsAndFrames)
{
    EXPECT_EQ(TickTime::FromSeconds(1.5).GetTicks(), 381024000000);
    EXPECT_EQ(TickTime::FromSeconds(-1e-12).GetTicks(), 0);  // truncated toward zero
    EXPECT_EQ(TickTime::FromSeconds(std::nan("")), kTime_Invalid);
    EXPECT_EQ(TickTime::FromSeconds(1e300), kTime_Max);
    EXPECT_DOUBLE_EQ(TickTime(kTicksPerSecond / 4).ToSeconds(), 0.25);

    // A second has 254016000000 ticks, and 254016000000 * 1001 / 30000 is exactly 8475667200, so
    // an NTSC frame needs no rounding.
    EXPECT_EQ(kFrameRate_VideoNTSC.GetTicksPerFrame(), 8475667200);
    TickTime const thirty = kTime_Zero.AddFrames(30, kFrameRate_VideoNTSC);
    EXPECT_EQ(thirty.GetTicks(), 30 * 8475667200);
    EXPECT_EQ(thirty.ToFrame64(kFrameRate_VideoNTSC), 30);
    // Frame numbers round down, also below zero: one tick before frame 30 is still frame 29, and
    // tick -1 lies in frame -1, not 0.
    EXPECT_EQ((thirty - TickTime(1)).ToFrame(kFrameRate_VideoNTSC), 29);
    EXPECT_EQ(TickTime(-1).ToFrame(kFrameRate_VideoNTSC), -1);
    EXPECT_EQ(TickTime(kTicksPerSecond).ToFrame64(kFrameRate_VideoPAL), 25);
    EXPECT_NEAR(kFrameRate_VideoNTSC.GetFramesPerSecond(), 30000.0 / 1001.0, 1e-9);
    EXPECT_EQ(FrameRate::FromFramesPerSecond(30000, 1001), kFrameRate_VideoNTSC);
}

TEST(TickTime, ZeroRateAndOverflowSaturate)
{
    EXPECT_EQ(kFrameRate_Zero.GetTicksPerFrame(), std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(kFrameRate_Zero.GetFramesPerSecond(), 0.0);
    EXPECT_EQ(kTime_Zero.AddFrames(2, kFrameRate_Zero), kTime_Max);
    EXPECT_EQ(kTime_Max + TickTime(1), kTime_Max);
    EXPECT_EQ((-kTime_Max - TickTime(5)).GetTicks(), -kTime_Max.GetTicks());
    // Clamping at -kTime_Max keeps an underflowing difference apart from the invalid marker.
    EXPECT_NE(-kTime_Max - kTime_Max, kTime_Invalid);
    EXPECT_EQ(TickTime(100).ToFrame64(FrameRate(0)), 0);
}

}  // namespace
