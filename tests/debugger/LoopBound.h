#pragma once
// A script that loops until a stop or halt ends it runs under a bound, so that a stop or halt
// that is not obeyed fails its test within seconds instead of hanging it.
#include <gtest/gtest.h>

#include <chrono>

namespace debugger_test {

constexpr std::chrono::milliseconds kLoopBound {10000};

// Calls run with the bound in milliseconds (a time limit for the engine, or a deadline of the
// test's own) and fails the test when the run lasted until the bound.
template <typename Run>
int runWithinLoopBound(Run&& run)
{
    const auto started = std::chrono::steady_clock::now();
    const int code = run(static_cast<unsigned>(kLoopBound.count()));
    EXPECT_LT(std::chrono::steady_clock::now() - started, kLoopBound)
        << "the loop ran until its bound: the stop or halt was not obeyed";
    return code;
}

}  // namespace debugger_test
