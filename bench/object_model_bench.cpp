// The object model at project scale. Projects of N clip items over 10 video and 10 audio tracks
// are generated here and written as project files, then measured phase by phase: opening the
// file, the first read of kod.project (which builds the object tree), the first walk over every
// item, the same walk again, the same walk over plain script objects of the same data (the floor
// below which no object model can go) and saving. Each benchmark times its phase only, named
// PHASE/items:N, and counts per item the time, the memory it left resident and the peak above
// where it started. The summary at the end gives each phase's growth from the smallest size to
// the largest and the repeated walk against the floor of the same size.
//
//   object_model_bench [--sizes=1000,10000,100000] [benchmark flags]
//
// Figures only: nothing here passes or fails.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iomanip>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "EntryAPI.h"
#include "VnhostLibrary.h"
#include "VlCore.h"
#include "VlScript.h"
#include "VlScript/Baseline.h"
#include "app/SimulatedHost.h"
#include "base/HostLog.h"
#include "kelmediatypes/FrameRate.h"

namespace {

std::vector<std::size_t> const kDefaultSizes = {1000, 10000, 100000};
char const kSizesFlag[] = "--sizes=";
char const kSizeArgument[] = "items";  // benchmarks are named PHASE/items:N

constexpr std::int64_t kItemTicks = kelmediatypes::kTicksPerSecond;  // items lie back to back, one second each
constexpr std::size_t kKeyframedEvery = 10;                          // every tenth item has a keyframed parameter

// Phases that change what they start from are run this many items' worth of times (at least
// once, at most kMaxFreshRuns), so that a large size does not rebuild its project for minutes.
constexpr std::size_t kFreshItemsPerBenchmark = 20000;
constexpr std::size_t kMaxFreshRuns = 20;

// The two track groups of the generated sequence.
struct TrackGroup {
    char const* member;  // of the sequence in the file and in the plain description
    char const* trackName;
    char const* keyPrefix;  // of its clips' keys, which are also the items' names
    char const* extension;  // of its clips' media
    int numComponents;
    char const* components;      // of an item, as JSON
    char const* firstKeyframed;  // the components of a keyframed item up to its keyframes
    char const* restKeyframed;   // and after them
};

TrackGroup const kGroups[] = {
    {"videoTracks", "Video", "v", ".mov", 2, R"([{"name":"Motion"},{"name":"Opacity"}])",
        R"([{"name":"Motion","params":[{"name":"Scale","type":2,"keyframes":)", R"(}]},{"name":"Opacity"}])"},
    {"audioTracks", "Audio", "a", ".wav", 1, R"([{"name":"Volume"}])",
        R"([{"name":"Volume","params":[{"name":"Level","type":2,"keyframes":)", R"(}]}])"},
};
constexpr std::size_t kTracksPerGroup = 10;
constexpr std::size_t kTracks = kTracksPerGroup * (sizeof kGroups / sizeof kGroups[0]);

// A generated project: its file, its plain description (what a walk reads of every item, for
// JSON.parse) and the sum a walk computes over all of it.
struct GeneratedProject {
    std::string path;
    std::uintmax_t fileBytes = 0;
    std::string description;
    double walkSum = 0;
};

std::string Keyframes()
{
    return R"([{"time":0,"value":100},{"time":)" + std::to_string(kItemTicks) + R"(,"value":50}])";
}

// items spread evenly over the tracks, each with a master clip of its own. The file has no "bins",
// so every clip lies in the root bin; that, and the compact text, keeps 100 000 items within the
// largest file the reader takes.
GeneratedProject Generate(std::size_t items, std::string const& path)
{
    std::string const keyframes = Keyframes();
    std::string clips, sequence, description;
    GeneratedProject project;
    std::size_t track = 0;
    std::size_t next = 0;  // the number of the next item, over all tracks
    for (TrackGroup const& group : kGroups) {
        std::string const opening = std::string(&group == kGroups ? "" : "],") + "\"" + group.member + "\":[";
        sequence += opening;
        description += opening;
        for (std::size_t t = 0; t < kTracksPerGroup; ++t, ++track) {
            std::size_t const count = items / kTracks + (track < items % kTracks ? 1 : 0);
            sequence += std::string(t ? "," : "") + R"({"name":")" + group.trackName + " " + std::to_string(t + 1)
                + R"(","items":[)";
            description += std::string(t ? "," : "") + R"({"items":[)";
            for (std::size_t i = 0; i < count; ++i, ++next) {
                std::string const key = group.keyPrefix + std::to_string(next);
                std::string const start = std::to_string(static_cast<std::int64_t>(i) * kItemTicks);
                std::string const end = std::to_string(static_cast<std::int64_t>(i + 1) * kItemTicks);
                char const* const comma = next ? "," : "";
                clips += std::string(comma) + R"({"key":")" + key + R"(","media":[{"path":")" + key + group.extension
                    + R"("}]})";
                std::string const components = next % kKeyframedEvery == 0
                    ? group.firstKeyframed + keyframes + group.restKeyframed
                    : group.components;
                sequence += std::string(i ? "," : "") + R"({"clip":")" + key + R"(","start":)" + start + R"(,"end":)"
                    + end + R"(,"components":)" + components + "}";
                description += std::string(i ? "," : "") + R"({"name":")" + key + R"(","start":{"ticks":")" + start
                    + R"("},"end":{"ticks":")" + end + R"("},"numComponents":)" + std::to_string(group.numComponents)
                    + "}";
                project.walkSum += static_cast<double>(key.size() + start.size() + end.size()) + group.numComponents;
            }
            sequence += "]}";
            description += "]}";
        }
    }
    std::string const text = R"({"format":"vn-project","version":1,"name":"Scale )" + std::to_string(items)
        + R"(","clips":[)" + clips + R"(],"sequences":[{"name":"Sequence 01",)" + sequence + "]}]}";
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << text;
    file.close();
    if (!file)
        throw std::runtime_error("cannot write " + path);
    project.path = path;
    project.fileBytes = text.size();
    project.description = "{" + description + "]}";
    return project;
}

// The walk reads the same four members of every item on both sides; start and end are time
// objects, read for their ticks as scripts do.
char const kScripts[] = R"(
var benchPlain = null;
function benchClose() { kod.closeProject(); benchPlain = null; return 0; }
function benchParsePlain(text) { benchPlain = JSON.parse(text); return 0; }
function benchReadProject() { return kod.project ? 1 : 0; }
function benchWalkKodTracks(sequence, video) {
  var sum = 0, tracks = video ? sequence.numVideoTracks : sequence.numAudioTracks;
  for (var t = 0; t < tracks; t++) {
    var track = video ? sequence.getVideoTrackAt(t) : sequence.getAudioTrackAt(t), count = track.numItems;
    for (var i = 0; i < count; i++) {
      var item = track.getItemAt(i);
      sum += item.name.length + item.start.ticks.length + item.end.ticks.length + item.numComponents;
    }
  }
  return sum;
}
function benchWalkProject() {
  var sequence = kod.project.sequence;
  return benchWalkKodTracks(sequence, true) + benchWalkKodTracks(sequence, false);
}
function benchWalkPlainTracks(tracks) {
  var sum = 0;
  for (var t = 0; t < tracks.length; t++) {
    var items = tracks[t].items, count = items.length;
    for (var i = 0; i < count; i++) {
      var item = items[i];
      sum += item.name.length + item.start.ticks.length + item.end.ticks.length + item.numComponents;
    }
  }
  return sum;
}
function benchWalkPlain() {
  return benchWalkPlainTracks(benchPlain.videoTracks) + benchWalkPlainTracks(benchPlain.audioTracks);
}
)";

// Memory of this process, in bytes.
std::int64_t ResidentBytes()
{
    std::ifstream statm("/proc/self/statm");
    std::int64_t size = 0, resident = 0;
    statm >> size >> resident;
    return resident * sysconf(_SC_PAGESIZE);
}

std::optional<std::int64_t> PeakBytes()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    char const kPeak[] = "VmHWM:";
    while (std::getline(status, line))
        if (line.rfind(kPeak, 0) == 0)
            return std::stoll(line.substr(sizeof kPeak - 1)) * 1024;
    return std::nullopt;
}

// Sets the peak back to what is resident now; false where the kernel does not allow it.
bool ResetPeak()
{
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
    clear.close();
    return static_cast<bool>(clear);
}

// The library as vnhost starts it, over the simulated host, with the functions the phases call
// defined in its engine "main".
class Library {
public:
    // The functions of kScripts the phases call, by name, so that a call costs no compilation.
    enum Function { kClose, kReadProject, kWalkProject, kWalkPlain, kParsePlain, kFunctions };

    Library()
    {
        mEngine = bench::StartLikeVnhost();
        Evaluate(kScripts);
        for (int function = 0; function < kFunctions; ++function)
            Evaluate(kFunctionNames[function], &mFunctions[function]);
    }
    ~Library()
    {
        for (VlCore::Variant& function : mFunctions)
            function.setUndefined();
        bench::StopLikeVnhost();
    }

    // The function's value as a number; throws with the engine's message when it fails.
    double Call(Function function, VlCore::Array const& arguments = VlCore::Array())
    {
        VlCore::Variant result;
        if (mEngine->callFunction(mFunctions[function], arguments, &result) != 0)
            Fail(kFunctionNames[function]);
        return result.getDouble();
    }

private:
    static constexpr char const* kFunctionNames[kFunctions]
        = {"benchClose", "benchReadProject", "benchWalkProject", "benchWalkPlain", "benchParsePlain"};

    void Evaluate(char const* text, VlCore::Variant* value = nullptr)
    {
        if (mEngine->evaluate(VlCore::String(text), value, value ? std::uint32_t {VlScript::kEvalResult} : 0u) != 0)
            Fail(text);
    }
    [[noreturn]] void Fail(std::string const& what)
    {
        std::string const message = what + ": " + mEngine->getLastError().getText().encode();
        mEngine->clearError();
        throw std::runtime_error(message);
    }

    VlScript::Engine* mEngine = nullptr;
    VlCore::Variant mFunctions[kFunctions];
};

// Where a phase starts: each state is the one before it plus one step.
enum class Stage { kClosed, kOpen, kBuilt, kWalked, kPlain };

class Bench {
public:
    explicit Bench(std::filesystem::path directory) : mDirectory(std::move(directory)) {}
    ~Bench()
    {
        std::error_code error;  // a temporary folder left behind is no reason to fail a run
        std::filesystem::remove_all(mDirectory, error);
        if (error)
            std::cerr << "object_model_bench: cannot remove " << mDirectory << ": " << error.message() << "\n";
    }

    GeneratedProject const& ProjectOf(std::size_t items)
    {
        auto found = mProjects.find(items);
        if (found == mProjects.end())
            found = mProjects
                        .emplace(items, Generate(items, (mDirectory / ("project-" + std::to_string(items) + ".json"))))
                        .first;
        return found->second;
    }

    // Makes the stage anew.
    void Reach(Stage stage, std::size_t items)
    {
        mReached.reset();
        switch (stage) {
        case Stage::kClosed:
            Close();
            break;
        case Stage::kOpen:
            Close();
            Open(items);
            break;
        case Stage::kBuilt:
            Reach(Stage::kOpen, items);
            ReadProject();
            break;
        case Stage::kWalked:
            Reach(Stage::kBuilt, items);
            Walk(items);
            break;
        case Stage::kPlain: {
            Close();
            VlCore::Array text;
            text.push(VlCore::Variant(VlCore::String(ProjectOf(items).description)));
            mLibrary.Call(Library::kParsePlain, text);
            Settle();  // the text handed to JSON.parse is no part of the data
            break;
        }
        }
        mReached = {stage, items};
    }
    // For phases that run on what they start from: the stage is made once for all their runs, as
    // the benchmark library calls a benchmark again with more runs.
    void Resume(Stage stage, std::size_t items)
    {
        if (mReached != std::make_pair(stage, items))
            Reach(stage, items);
    }
    // After a phase that changed what it started from.
    void Leave() { mReached.reset(); }

    // A closed project drops the object tree; the collection frees what scripts held of it.
    void Close()
    {
        mLibrary.Call(Library::kClose);
        host::HostLog::Instance().Clear();
        Settle();
    }
    void Open(std::size_t items) { host::SimulatedHost::OpenProjectFile(ProjectOf(items).path); }
    void ReadProject() { mLibrary.Call(Library::kReadProject); }
    void Walk(std::size_t items) { Check(mLibrary.Call(Library::kWalkProject), items); }
    void WalkPlain(std::size_t items) { Check(mLibrary.Call(Library::kWalkPlain), items); }
    void Save()
    {
        if (!host::SimulatedHost::SaveProjectFile((mDirectory / "saved.json").string()))
            throw std::runtime_error("no open project to save");
    }

    // What is no longer used goes back, so that the next phase's memory is its own.
    static void Settle()
    {
        VlScript::collectGarbage();
        ReturnFreeMemory();
    }
    static void ReturnFreeMemory() { malloc_trim(0); }

private:
    void Check(double sum, std::size_t items)
    {
        double const expected = ProjectOf(items).walkSum;
        if (sum != expected) {
            std::ostringstream message;
            message << std::setprecision(17) << "the walk read " << sum << ", expected " << expected;
            throw std::runtime_error(message.str());
        }
    }

    Library mLibrary;
    std::filesystem::path mDirectory;
    std::map<std::size_t, GeneratedProject> mProjects;
    std::optional<std::pair<Stage, std::size_t>> mReached;
};

Bench* gBench = nullptr;

struct Phase {
    char const* name;
    Stage start;
    bool changesStart;  // the start is made anew before every run
    std::function<void(Bench&, std::size_t)> run;
    char const* label;
};

Phase const kPhases[] = {
    {"Open", Stage::kClosed, true, &Bench::Open, "open the project file"},
    {"FirstProjectRead", Stage::kOpen, true, [](Bench& bench, std::size_t) { bench.ReadProject(); },
        "first kod.project: builds the object tree"},
    {"FirstWalk", Stage::kBuilt, true, &Bench::Walk, "first walk of every item"},
    {"RepeatedWalk", Stage::kWalked, false, &Bench::Walk, "walk again, objects made"},
    {"PlainWalk", Stage::kPlain, false, &Bench::WalkPlain, "floor: same walk over JSON.parse objects"},
    {"Save", Stage::kOpen, false, [](Bench& bench, std::size_t) { bench.Save(); }, "save the open project to a file"},
};
char const kFloorPhase[] = "PlainWalk";
char const kRepeatedPhase[] = "RepeatedWalk";

std::string Mebibytes(std::uintmax_t bytes)
{
    std::ostringstream text;
    text << std::fixed << std::setprecision(1) << static_cast<double>(bytes) / (1024.0 * 1024.0) << " MiB";
    return text.str();
}

void RunPhase(benchmark::State& state, Phase const& phase)
{
    Bench& bench = *gBench;
    std::size_t const items = static_cast<std::size_t>(state.range(0));
    std::int64_t resident = 0, peak = 0;
    bool peakKnown = true;
    try {
        GeneratedProject const& project = bench.ProjectOf(items);
        // No collection after this: the repeated walk finds what the walk before it left.
        if (!phase.changesStart) {
            bench.Resume(phase.start, items);
            Bench::ReturnFreeMemory();
        }
        for (auto _ : state) {
            state.PauseTiming();
            if (phase.changesStart) {
                bench.Reach(phase.start, items);
                Bench::ReturnFreeMemory();
            }
            std::int64_t const before = ResidentBytes();
            peakKnown = ResetPeak() && peakKnown;
            state.ResumeTiming();
            phase.run(bench, items);
            state.PauseTiming();
            std::optional<std::int64_t> const top = PeakBytes();
            peakKnown = top.has_value() && peakKnown;
            peak += top.value_or(before) - before;
            if (phase.changesStart)
                bench.Leave();
            Bench::ReturnFreeMemory();  // what the phase freed is not what it keeps
            resident += ResidentBytes() - before;
            state.ResumeTiming();
        }
        std::string label = phase.label;
        if (phase.start == Stage::kClosed)
            label += ", file " + Mebibytes(project.fileBytes);
        if (!peakKnown)
            label += ", peak n/a (no /proc/self/clear_refs)";
        state.SetLabel(label);
    } catch (std::exception const& error) {
        bench.Leave();
        state.SkipWithError(error.what());
        return;
    }
    double const runs = static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
    double const perItem = runs * static_cast<double>(items);
    state.counters["per_item"] = benchmark::Counter(
        static_cast<double>(items), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["rss_per_item"] = benchmark::Counter(
        static_cast<double>(resident) / perItem, benchmark::Counter::kDefaults, benchmark::Counter::kIs1024);
    if (peakKnown)
        state.counters["peak_per_item"] = benchmark::Counter(
            static_cast<double>(peak) / perItem, benchmark::Counter::kDefaults, benchmark::Counter::kIs1024);
}

constexpr std::size_t kSizesForGrowth = 2;

// The console table, then the ratios a reader wants from it.
class SummaryReporter : public benchmark::ConsoleReporter {
public:
    SummaryReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_ColorTabular : OO_Tabular) {}
    void ReportRuns(std::vector<Run> const& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (Run const& run : runs) {
            if (run.error_occurred || run.run_type != Run::RT_Iteration || run.iterations == 0)
                continue;
            std::string const& args = run.run_name.args;  // SIZE_ARGUMENT:N
            std::size_t const items = static_cast<std::size_t>(std::stoull(args.substr(args.find(':') + 1)));
            double const seconds = run.real_accumulated_time / static_cast<double>(run.iterations);
            auto& best = mSeconds[run.run_name.function_name];
            best[items] = best.count(items) ? std::min(best[items], seconds) : seconds;
        }
    }
    void Finalize() override
    {
        std::ostream& out = GetOutputStream();
        out << std::fixed << std::setprecision(2) << "ratios of the real time per run:\n";
        for (Phase const& phase : kPhases) {
            auto const found = mSeconds.find(phase.name);
            if (found == mSeconds.end() || found->second.size() < kSizesForGrowth)
                continue;
            auto const& bySize = found->second;
            auto const& [small, smallSeconds] = *bySize.begin();
            auto const& [large, largeSeconds] = *bySize.rbegin();
            out << "growth " << phase.name << " " << large << "/" << small << ": " << largeSeconds / smallSeconds
                << " (linear: " << static_cast<double>(large) / static_cast<double>(small) << ")\n";
        }
        auto const repeated = mSeconds.find(kRepeatedPhase);
        auto const floor = mSeconds.find(kFloorPhase);
        if (repeated != mSeconds.end() && floor != mSeconds.end())
            for (auto const& [items, seconds] : repeated->second)
                if (floor->second.count(items))
                    out << kRepeatedPhase << " / " << kFloorPhase << " at " << items
                        << " items: " << seconds / floor->second.at(items) << "\n";
        ConsoleReporter::Finalize();
    }

private:
    std::map<std::string, std::map<std::size_t, double>> mSeconds;  // by phase, then size
};

std::size_t FreshRuns(std::size_t items)
{
    return std::clamp<std::size_t>(kFreshItemsPerBenchmark / items, 1, kMaxFreshRuns);
}

void Register(std::vector<std::size_t> const& sizes)
{
    for (Phase const& phase : kPhases)
        for (std::size_t items : sizes) {
            auto* benchmark = benchmark::RegisterBenchmark(
                phase.name, [&phase](benchmark::State& state) { RunPhase(state, phase); });
            benchmark->Arg(static_cast<std::int64_t>(items))
                ->ArgName(kSizeArgument)
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime();
            if (phase.changesStart)
                benchmark->Iterations(static_cast<benchmark::IterationCount>(FreshRuns(items)));
        }
}

// --sizes=A,B,...: whole numbers above 0; std::nullopt for anything else.
std::optional<std::vector<std::size_t>> ParseSizes(std::string const& list)
{
    std::vector<std::size_t> sizes;
    std::istringstream in(list);
    std::string entry;
    while (std::getline(in, entry, ',')) {
        if (entry.empty() || entry.find_first_not_of("0123456789") != std::string::npos)
            return std::nullopt;
        std::size_t const size = std::stoull(entry);
        if (size == 0)
            return std::nullopt;
        sizes.push_back(size);
    }
    if (sizes.empty())
        return std::nullopt;
    std::sort(sizes.begin(), sizes.end());
    sizes.erase(std::unique(sizes.begin(), sizes.end()), sizes.end());
    return sizes;
}

std::filesystem::path MakeTemporaryFolder()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "object_model_bench-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("cannot make a temporary folder from " + pattern);
    return pattern;
}

}  // namespace

int main(int argc, char** argv)
{
    std::vector<std::size_t> sizes = kDefaultSizes;
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        std::string const argument = argv[i];
        if (argument.rfind(kSizesFlag, 0) != 0) {
            argv[kept++] = argv[i];
            continue;
        }
        std::optional<std::vector<std::size_t>> const parsed = ParseSizes(argument.substr(sizeof kSizesFlag - 1));
        if (!parsed) {
            std::cerr << "object_model_bench: " << kSizesFlag << " takes whole numbers above 0, e.g. " << kSizesFlag
                      << "1000,10000\n";
            return 2;
        }
        sizes = *parsed;
    }
    argc = kept;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    try {
        Bench bench(MakeTemporaryFolder());
        gBench = &bench;
        Register(sizes);
        SummaryReporter reporter;
        benchmark::RunSpecifiedBenchmarks(&reporter);
        gBench = nullptr;
    } catch (std::exception const& error) {
        std::cerr << "object_model_bench: " << error.what() << "\n";
        return 1;
    }
    benchmark::Shutdown();
    return 0;
}
