// Runs sequences of timeline and project edits chosen by the input on the simulated host (the
// demo project or a small one, by the first byte): a step after which the timeline breaks its
// rules, or the project does not save and reopen to the same project, is a finding.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "TimelineSteps.h"
#include "app/SimulatedHost.h"

namespace {

// Each choice takes the input's next two bytes; past its end the run stops.
class InputChoices : public timelinesteps::Choices {
public:
    InputChoices(std::uint8_t const* data, std::size_t size) : mData(data), mSize(size) {}
    bool Done() const override { return mAt >= mSize; }
    std::uint64_t Bits() override
    {
        std::uint64_t bits = 0;
        for (int i = 0; i < 2 && mAt < mSize; ++i)
            bits = bits << 8 | mData[mAt++];
        return bits;
    }

private:
    std::uint8_t const* mData;
    std::size_t mSize;
    std::size_t mAt = 0;
};

constexpr std::size_t kMostSteps = 200;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    host::SimulatedHost::Start();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    if (size == 0)
        return 0;
    timelinesteps::Open(data[0] % 2 == 0 ? timelinesteps::Start::kDemo : timelinesteps::Start::kSmall);
    InputChoices choices(data + 1, size - 1);
    std::string const fault = timelinesteps::Run(choices, kMostSteps);
    if (!fault.empty()) {
        std::fprintf(stderr, "timeline check failed after:\n%s\n", fault.c_str());
        std::abort();
    }
    return 0;
}
