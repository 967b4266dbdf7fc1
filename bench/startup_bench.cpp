// Start-up and shut-down of the library as a whole process (VN::Initialize, VN::SetDebugger, a
// one-line script, VN::Terminate), against a bare program of the JavaScript engine that creates a
// context and a global and evaluates the same line. Both are spawned as processes, one after the
// other, in the same run; the ratio of their mean times is printed at the end (the goal is at
// most 1.5).
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>

extern char** environ;

namespace {

struct Mean {
    double seconds = 0;
    long runs = 0;
    double Value() const { return runs ? seconds / double(runs) : 0; }
};

Mean gLibrary;
Mean gBare;

// Runs the program to its end; false when it could not start or did not exit with 0.
bool RunProgram(char const* path)
{
    char* const argv[] = {const_cast<char*>(path), nullptr};
    pid_t pid;
    if (posix_spawn(&pid, path, nullptr, nullptr, argv, environ) != 0)
        return false;
    int status = 0;
    return waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void Measure(benchmark::State& state, char const* path, Mean& mean)
{
    for (auto _ : state) {
        auto const start = std::chrono::steady_clock::now();
        if (!RunProgram(path)) {
            state.SkipWithError((std::string(path) + " failed").c_str());
            return;
        }
        mean.seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ++mean.runs;
    }
}

void BM_LibraryStartUp(benchmark::State& state)
{
    Measure(state, VN_STARTUP_PROGRAM, gLibrary);
}
void BM_BareEngineStartUp(benchmark::State& state)
{
    Measure(state, BARE_STARTUP_PROGRAM, gBare);
}

BENCHMARK(BM_LibraryStartUp)->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_BareEngineStartUp)->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

int main(int argc, char** argv)
{
    // The library's endpoint and its user key go to folders of this run.
    char folder[] = "/tmp/startup_bench.XXXXXX";
    if (!mkdtemp(folder))
        return 1;
    setenv("HOME", folder, 1);
    setenv("XDG_RUNTIME_DIR", folder, 1);

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (gLibrary.runs && gBare.runs)
        std::printf("library %.2f ms, bare engine %.2f ms, ratio %.2f\n", gLibrary.Value() * 1e3, gBare.Value() * 1e3,
            gLibrary.Value() / gBare.Value());
    std::system((std::string("rm -rf '") + folder + "'").c_str());
    return 0;
}
