// Scripts that used to make the host's work quadratic, at growing sizes: a run of razors over
// the demo project's sequence (Razor/razors:N, N cuts spread over its first video clip, the
// playhead moved before each) and the first read of a clip's smart-trim sections
// (SmartTrimSections/sections:N, a project whose first clip holds N sections, opened afresh
// before each read) and the work on a large selection (SelectedItems/items:N, a project whose
// first video track holds N clips: all selected, saved as a new file, copied and cleared). Each
// benchmark times the script alone and counts the time per item; the growth from one size to
// the next shows whether the work stays linear.
//
//   timeline_edit_bench [benchmark flags]
//
// Figures only: nothing here passes or fails.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "EntryAPI.h"
#include "VnhostLibrary.h"
#include "VlCore.h"
#include "VlScript.h"
#include "app/SimulatedHost.h"
#include "base/HostLog.h"

namespace {

std::vector<std::int64_t> const kRazorCounts = {500, 1000, 2000};
std::vector<std::int64_t> const kSectionCounts = {5000, 100000, 200000};
std::vector<std::int64_t> const kItemCounts = {2000, 8000, 32000};

// The library as vnhost starts it, over the simulated host.
class Library {
public:
    Library()
    {
        mEngine = bench::StartLikeVnhost();
    }
    ~Library()
    {
        bench::StopLikeVnhost();
    }

    // The script's value as a number; throws with the engine's message when it fails.
    // Closes the object model's project and opens the file (or the demo project) in the host.
    void Reopen(std::string const& path = std::string())
    {
        Evaluate("kod.closeProject(), 0");
        host::HostLog::Instance().Clear();
        if (path.empty())
            host::SimulatedHost::OpenDemoProject();
        else
            host::SimulatedHost::OpenProjectFile(path);
    }

    double Evaluate(std::string const& text)
    {
        VlCore::Variant result;
        if (mEngine->evaluate(VlCore::String(text), &result, VlScript::kEvalResult) != 0) {
            std::string const message = text + ": " + mEngine->getLastError().getText().encode();
            mEngine->clearError();
            throw std::runtime_error(message);
        }
        return result.getDouble();
    }

private:
    VlScript::Engine* mEngine = nullptr;
};

Library* gLibrary = nullptr;
std::filesystem::path gFolder;

// N razors spread over the first clip of the first video track; the number of its items after.
std::string RazorScript(std::int64_t razors)
{
    return "(function () { var s = kod.project.sequence; var track = s.getVideoTrackAt(0);"
           " var clip = track.getItemAt(0); var start = clip.start.secs, length = clip.end.secs - start;"
           " for (var i = 1; i <= "
        + std::to_string(razors) + "; i++) { s.setCTI(start + length * i / " + std::to_string(razors + 1)
        + "); s.razor(); } return track.numItems; })()";
}

void Razor(benchmark::State& state)
{
    std::int64_t const razors = state.range(0);
    for (auto _ : state) {
        state.PauseTiming();
        gLibrary->Reopen();
        state.ResumeTiming();
        benchmark::DoNotOptimize(gLibrary->Evaluate(RazorScript(razors)));
    }
    state.counters["per_razor"] = benchmark::Counter(
        static_cast<double>(razors), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// The demo project saved, with n sections on the first clip of the first video track.
std::string ProjectWithSections(std::int64_t sections)
{
    static std::map<std::int64_t, std::string> made;
    auto const found = made.find(sections);
    if (found != made.end())
        return found->second;
    std::string const demo = (gFolder / "demo.vnproj").string();
    gLibrary->Reopen();
    if (!host::SimulatedHost::SaveProjectFile(demo))
        throw std::runtime_error("cannot save the demo project to " + demo);
    nlohmann::json project = nlohmann::json::parse(std::ifstream(demo));
    nlohmann::json& clip = project["sequences"][0]["videoTracks"][0]["items"][0];
    std::int64_t const start = clip["start"];
    std::int64_t const step = (clip["end"].get<std::int64_t>() - start) / sections;
    nlohmann::json list = nlohmann::json::array();
    for (std::int64_t i = 0; i < sections; ++i)
        list.push_back({{"start", start + i * step}, {"end", start + i * step + step / 2}, {"reasonCode", "shaky"},
            {"reason", "Shaky"}});
    clip["smartTrimSections"] = std::move(list);
    std::string const path = (gFolder / ("sections-" + std::to_string(sections) + ".vnproj")).string();
    std::ofstream(path) << project.dump();
    return made.emplace(sections, path).first->second;
}

void SmartTrimSections(benchmark::State& state)
{
    std::int64_t const sections = state.range(0);
    std::string const path = ProjectWithSections(sections);
    for (auto _ : state) {
        state.PauseTiming();
        gLibrary->Reopen(path);
        state.ResumeTiming();
        double const read
            = gLibrary->Evaluate("kod.project.sequence.getVideoTrackAt(0).getItemAt(0).numSmartTrimSections");
        if (read != static_cast<double>(sections))
            throw std::runtime_error("read " + std::to_string(read) + " sections of " + std::to_string(sections));
    }
    state.counters["per_section"] = benchmark::Counter(
        static_cast<double>(sections), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// The demo project saved, with n clips of the same media one after another on the first video
// track in place of its items.
std::string ProjectWithClips(std::int64_t clips)
{
    std::string const demo = (gFolder / "demo.vnproj").string();
    gLibrary->Reopen();
    if (!host::SimulatedHost::SaveProjectFile(demo))
        throw std::runtime_error("cannot save the demo project to " + demo);
    nlohmann::json project = nlohmann::json::parse(std::ifstream(demo));
    nlohmann::json& sequence = project["sequences"][0];
    nlohmann::json& items = sequence["videoTracks"][0]["items"];
    nlohmann::json const first = items[0];
    std::int64_t const length = first["end"].get<std::int64_t>() - first["start"].get<std::int64_t>();
    nlohmann::json list = nlohmann::json::array();
    for (std::int64_t i = 0; i < clips; ++i) {
        nlohmann::json clip = first;
        clip["start"] = i * length;
        clip["end"] = (i + 1) * length;
        list.push_back(std::move(clip));
    }
    items = std::move(list);
    sequence["selection"] = nlohmann::json::array();
    std::string const path = (gFolder / ("clips-" + std::to_string(clips) + ".vnproj")).string();
    std::ofstream(path) << project.dump();
    return path;
}

void SelectedItems(benchmark::State& state)
{
    std::int64_t const clips = state.range(0);
    std::string const path = ProjectWithClips(clips);
    std::string const saved = (gFolder / "saved.vnproj").string();
    std::string const script = "var s = kod.project.sequence; [s.selectAll(), kod.project.saveAs('" + saved
        + "'), s.copy(), s.clear()].every(function (done) { return done; }) ? 1 : 0";
    for (auto _ : state) {
        state.PauseTiming();
        gLibrary->Reopen(path);
        state.ResumeTiming();
        if (gLibrary->Evaluate(script) != 1)
            throw std::runtime_error("the selection of " + std::to_string(clips) + " clips was not all handled");
    }
    state.counters["per_item"] = benchmark::Counter(
        static_cast<double>(clips), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

std::filesystem::path MakeTemporaryFolder()
{
    char const* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base == '/' ? base : "/tmp") + "/timeline-edit-bench.XXXXXX";
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("cannot make a folder like " + pattern);
    return pattern;
}

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    try {
        gFolder = MakeTemporaryFolder();
        Library library;
        gLibrary = &library;
        auto* razor = benchmark::RegisterBenchmark("Razor", &Razor)->ArgName("razors")->Unit(benchmark::kMillisecond);
        for (std::int64_t count : kRazorCounts)
            razor->Arg(count);
        auto* sections = benchmark::RegisterBenchmark("SmartTrimSections", &SmartTrimSections)
                             ->ArgName("sections")
                             ->Unit(benchmark::kMillisecond);
        for (std::int64_t count : kSectionCounts)
            sections->Arg(count);
        auto* selected = benchmark::RegisterBenchmark("SelectedItems", &SelectedItems)
                             ->ArgName("items")
                             ->Unit(benchmark::kMillisecond);
        for (std::int64_t count : kItemCounts)
            selected->Arg(count);
        benchmark::RunSpecifiedBenchmarks();
        gLibrary = nullptr;
    } catch (std::exception const& error) {
        std::cerr << "timeline_edit_bench: " << error.what() << "\n";
        std::filesystem::remove_all(gFolder);
        return 1;
    }
    std::filesystem::remove_all(gFolder);
    benchmark::Shutdown();
    return 0;
}
