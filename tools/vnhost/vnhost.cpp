// The stand-in host program. It sets the host up with a project (the built-in demo project, or
// the file given), starts the scripting library, runs one script file with its arguments, idles
// while messages are pending (and, when asked, for a number of seconds so that peers can send it
// scripts), saves the project when asked, shuts the library down and prints what the host was
// asked to do (the host log), the value the script ended with (when it ended with one) and the
// run's result.
//
//   vnhost [--idle SECONDS] [--project FILE] [--save-project FILE] SCRIPT [ARGS...]
//          [--host-request NAME [ARG...]]...
//
// Each host request after the script is raised once the script ran, in order, as the host's UI
// raises it (host::HostRequests); a request that is unknown or does not take its arguments is a
// usage error.
//
// SIGINT and SIGTERM stop the script that runs (it ends with the engine's "Execution stopped"),
// and any script run after them, end the idling and let the host shut down as after any run; a
// second one of the same signal ends the host at once.
//
// Exit status: 0 when the script ran, 1 when the run failed, 2 for a usage error or a project
// file that cannot be opened or saved.
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <optional>
#include <string>
#include <utility>
#include <vector>
#include <thread>

#include "EntryAPI.h"
#include "ScriptRun.h"
#include "app/HostRequests.h"
#include "app/SimulatedHost.h"
#include "TressilTalk.h"
#include "VlCore/Services.h"
#include "base/EventLoop.h"
#include "base/HostLog.h"
#include "kelcore/messaging/Station.h"
#include "kelcore/utility/StringConversion.h"
#include "kwx/ApplicationVersion.h"
#include "lt/ScriptActions/AutomationDataRepository.h"
#include "lt/Stations.h"
#include "model/ProjectFile.h"
#include "yrl/ApplicationMessages.h"
#include "yrl/Stations.h"

namespace {

char const kHostVersion[] = "22.0";
// Messages that never leave (a peer that does not answer) must not keep the host up for ever.
constexpr auto kPendingLimit = std::chrono::seconds(5);
char const kHostRequestOption[] = "--host-request";
constexpr auto kIdleInterval = std::chrono::milliseconds(5);

// Set by the signal handler on whatever thread takes the signal: it must be lock-free.
std::atomic<bool> gStopRequested {false};
static_assert(std::atomic<bool>::is_always_lock_free);

void RequestStop(int)
{
    gStopRequested.store(true);
}

void HandleStopSignals()
{
    struct sigaction action {};
    action.sa_handler = RequestStop;
    sigemptyset(&action.sa_mask);
    // A host stuck where no script runs (a debugger's break) still ends on the second signal.
    action.sa_flags = SA_RESETHAND;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

// The engine asks this while a script runs, from its interrupt, which its watchdog thread
// requests every 50 ms while a check is installed; 0 ends the script with kErrStopped. The
// debugger backend, set up later, chains to it.
int StopCheck(void*, void*)
{
    return gStopRequested.load() ? 0 : 1;
}

struct Options {
    double idleSeconds = 0;
    std::string project;                     // empty: the demo project
    std::optional<std::string> saveProject;  // none: not saved
    std::string script;
    kelcore::utility::CoercedVector<kelcore::UTF16String> arguments;
    // Raised after the script, in order, as the host's UI would: a name and its arguments.
    std::vector<std::pair<std::string, std::vector<std::string>>> hostRequests;
};

bool Parse(int argc, char** argv, Options& options)
{
    int next = 1;
    while (next < argc && std::string(argv[next]).rfind("--", 0) == 0) {
        if (next + 1 >= argc)
            return false;
        std::string const option = argv[next];
        char const* const value = argv[next + 1];
        if (option == "--idle") {
            char* end = nullptr;
            options.idleSeconds = std::strtod(value, &end);
            if (end == value || *end != '\0' || !(options.idleSeconds >= 0) || options.idleSeconds > 86400)
                return false;
        } else if (option == "--project") {
            options.project = value;
        } else if (option == "--save-project") {
            if (std::string(value).empty()) {
                std::cerr << "vnhost: --save-project needs the name of a file\n";
                return false;
            }
            options.saveProject = value;
        } else {
            return false;
        }
        next += 2;
    }
    if (next >= argc)
        return false;
    options.script = argv[next++];
    for (; next < argc; ++next) {
        std::string const argument = argv[next];
        if (argument == kHostRequestOption) {
            if (++next >= argc)
                return false;
            options.hostRequests.push_back({argv[next], {}});
        } else if (!options.hostRequests.empty()) {
            options.hostRequests.back().second.push_back(argument);
        } else {
            options.arguments.push_back(kelcore::utility::UTF8to16(argument));
        }
    }
    return true;
}

// The host with its project; false (with the reason on stderr) when the project cannot be opened.
bool SetUpHost(Options const& options)
{
    host::SimulatedHost::Start();
    try {
        if (options.project.empty())
            host::SimulatedHost::OpenDemoProject();
        else
            host::SimulatedHost::OpenProjectFile(options.project);
    } catch (host::model::ProjectFileError const& error) {
        std::cerr << "vnhost: " << error.what() << "\n";
        return false;
    } catch (std::exception const& error) {
        // The reader refuses every file it cannot take with a ProjectFileError; anything else
        // (memory running out, say) still ends the host as a project that cannot be opened.
        std::cerr << "vnhost: project file: cannot open "
                  << (options.project.empty() ? std::string("the demo project") : options.project) << ": "
                  << error.what() << "\n";
        return false;
    }
    KWX::SetApplicationVersion(kHostVersion);
    kelcore::messaging::CreateStation(YRL::kStation_Idle);
    kelcore::messaging::CreateStation(LT::kStation_ScriptManager);
    LT::ScriptActions::InitializeAutomationDataRepository();
    return true;
}

bool SaveProject(std::string const& path)
{
    try {
        if (host::SimulatedHost::SaveProjectFile(path))
            return true;
        std::cerr << "vnhost: no open project to save\n";
    } catch (host::model::ProjectFileError const& error) {
        std::cerr << "vnhost: " << error.what() << "\n";
    }
    return false;
}

// One turn of the host's event loop: the events due, then the idle message.
void IdleOnce()
{
    host::EventLoop::Instance().RunPending();
    YRL::BroadcastApplicationIdle();
}

bool MessagesPending()
{
    if (host::EventLoop::Instance().PendingCount() > 0)
        return true;
    VlObjects::TressilTalk const* const endpoint = VlObjects::TressilTalk::get(nullptr);
    return endpoint && endpoint->messagePending();
}

void IdleWhilePending()
{
    auto const limit = std::chrono::steady_clock::now() + kPendingLimit;
    IdleOnce();
    while (MessagesPending() && std::chrono::steady_clock::now() < limit) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        IdleOnce();
    }
}

// Idles until the time is up or the host is told to stop (SIGINT, SIGTERM).
void IdleFor(double seconds)
{
    auto const end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!gStopRequested.load() && std::chrono::steady_clock::now() < end) {
        IdleOnce();
        std::this_thread::sleep_for(kIdleInterval);
    }
    IdleWhilePending();
}

}  // namespace

int main(int argc, char** argv)
{
    Options options;
    if (!Parse(argc, argv, options)) {
        std::cerr << "usage: vnhost [--idle SECONDS] [--project FILE] [--save-project FILE] SCRIPT [ARGS...]"
                     " [--host-request NAME [ARG...]]...\n";
        return 2;
    }
    std::signal(SIGPIPE, SIG_IGN);
    HandleStopSignals();
    VlCore::Context::get()->setCheck(&StopCheck, nullptr);

    if (!SetUpHost(options))
        return 2;
    VN::Initialize();
    VN::SetDebugger();
    kelcore::Result const result
        = VN::RunScript(VN::CreateFileScriptObject(kelcore::utility::UTF8to16(options.script), options.arguments));
    IdleWhilePending();
    bool raised = true;
    for (auto const& [name, arguments] : options.hostRequests) {
        std::string error;
        if (!host::HostRequests::Raise(name, arguments, error)) {
            std::cerr << "vnhost: " << error << "\n";
            raised = false;
        }
        IdleWhilePending();
    }
    if (options.idleSeconds > 0) {
        std::cout << "idling " << options.idleSeconds << " s as korvenadristel-" << kHostVersion << std::endl;
        IdleFor(options.idleSeconds);
    }
    bool const saved = !options.saveProject || SaveProject(*options.saveProject);
    VN::Terminate();

    std::cout << "host log:\n";
    host::HostLog::Instance().Print(std::cout);
    kelcore::UTF16String const value = VN::LastRunValueText();
    if (!value.empty())
        std::cout << kelcore::utility::UTF16toStdString(value) << "\n";
    char code[16];
    std::snprintf(code, sizeof code, "0x%08X", static_cast<unsigned>(result));
    std::cout << "result: " << code << "\n";
    if (result == VN::kResult_ScriptFileMissing)
        std::cerr << "vnhost: cannot read " << options.script << "\n";
    if (!saved || !raised)
        return 2;
    return result == VN::kResult_Success ? 0 : 1;
}
