// Random sequences of edits on the demo project and a small one: after every step the timeline
// keeps its rules and the project saves and reopens to the same project.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "TimelineSteps.h"
#include "app/SimulatedHost.h"

namespace {

// Choices from a seeded engine, so that a failing run can be run again.
class SeededChoices : public timelinesteps::Choices {
public:
    explicit SeededChoices(std::uint64_t seed) : mEngine(seed) {}
    bool Done() const override { return false; }
    std::uint64_t Bits() override { return mEngine(); }

private:
    std::mt19937_64 mEngine;
};

class TimelineStepsTest : public ::testing::TestWithParam<timelinesteps::Start> {
protected:
    void SetUp() override { host::SimulatedHost::Start(); }
    void TearDown() override { host::SimulatedHost::Stop(); }
};

TEST_P(TimelineStepsTest, EveryStepKeepsTheTimelineWholeAndTheProjectReopening)
{
    for (std::uint64_t seed = 1; seed <= 150; ++seed) {
        timelinesteps::Open(GetParam());
        SeededChoices choices(seed);
        std::string const fault = timelinesteps::Run(choices, 120);
        EXPECT_TRUE(fault.empty()) << "seed " << seed << ":\n" << fault;
    }
}

INSTANTIATE_TEST_SUITE_P(Projects, TimelineStepsTest,
    ::testing::Values(timelinesteps::Start::kDemo, timelinesteps::Start::kSmall),
    [](auto const& info) { return info.param == timelinesteps::Start::kDemo ? "Demo" : "Small"; });

}  // namespace
