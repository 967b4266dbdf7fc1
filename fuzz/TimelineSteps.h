#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Random sequences of timeline and project edits on the simulated host's open project, through
// the host's command layer as the object model's members call it, with the values scripts can
// hand over (hostile ones included: negative, huge, past the end, on removed items). After every
// step the timeline must keep its rules (model/TimelineCheck.h) and the project must save and
// reopen to the same project. Shared by the generative test and the libFuzzer target.
namespace timelinesteps {

// Where the steps' choices come from: a fuzzer's bytes or a random engine.
class Choices {
public:
    virtual ~Choices() = default;
    // Whether there is nothing more to choose from (a fuzzer's input ran out).
    virtual bool Done() const = 0;
    // A number of 64 random bits; 0 once Done.
    virtual std::uint64_t Bits() = 0;
    // A choice among count (above 0) possibilities.
    std::size_t Pick(std::size_t count) { return static_cast<std::size_t>(Bits() % count); }
};

// The projects the steps start on.
enum class Start { kDemo, kSmall };

// Opens the start project in the (started) simulated host.
void Open(Start start);

// Runs up to steps edits from the choices on the open project; the first fault found, with the
// steps that led to it, or an empty text.
std::string Run(Choices& choices, std::size_t steps);

}  // namespace timelinesteps
