// The stand-in host program. It sets the host up with a project (the built-in demo project, or
// the file given), starts the scripting library, runs one script file with its arguments, idles
// while messages are pending (and, when asked, for a number of seconds so that peers can send it
// scripts), saves the project when asked, shuts the library down and prints what the host was
// asked to do (the host log, line by line as the calls come), the value the script ended with
// (when it ended with one) and the run's result with its meaning.
//
//   vnhost [OPTIONS] SCRIPT [ARGS...] [--host-request NAME [ARG...]]...   (vnhost --help)
//
// The host log leaves out the calls every run makes whatever its script does (the automation
// repository's set-up and tear-down) unless --verbose asks for them. A project is saved only
// when the script ran to its end; otherwise the file stays as it was.
//
// Each host request after the script is raised once the script ran, in order, as the host's UI
// raises it (host::HostRequests); a request that is unknown or does not take its arguments ends
// the run with status 2, as a usage error does.
//
// SIGINT and SIGTERM stop the script that runs (it ends with the engine's "Execution stopped"),
// and any script run after them, end the idling and let the host shut down as after any run; a
// second one of the same signal ends the host at once.
//
// Exit status: 0 when the script ran (and --help), 1 when the run failed, 2 for a usage error or a
// project file that cannot be opened or saved.
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "EntryAPI.h"
#include "HostOptions.h"
#include "ScriptRun.h"
#include "app/HostRequests.h"
#include "app/SimulatedHost.h"
#include "TressilTalk.h"
#include "TressilTalkMessage.h"
#include "TressilTalkVorlangHandler.h"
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

// The host with its project; false (with the reason on stderr) when the project cannot be opened.
bool SetUpHost(vnhost::HostOptions const& options)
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

struct ResultMeaning {
    kelcore::Result result;
    char const* meaning;
};

ResultMeaning const kResultMeanings[] = {
    {VN::kResult_Success, "the script ran"},
    {VN::kResult_ScriptFailed, "the script failed"},
    {VN::kResult_ScriptFileMissing, "the script file is missing or cannot be read"},
    {VN::kResult_NotInitialized, "the library is not started"},
};

std::string ResultLine(kelcore::Result result)
{
    char code[16];
    std::snprintf(code, sizeof code, "0x%08X", static_cast<unsigned>(result));
    for (ResultMeaning const& row : kResultMeanings) {
        if (row.result == result)
            return std::string("result: ") + code + " (" + row.meaning + ")";
    }
    return std::string("result: ") + code + " (the script's source failed)";
}

// Each host log line reaches the output as it is recorded, so that a host ended by a signal (or
// killed) has shown what it was asked to do up to then.
void StreamHostLog(bool on)
{
    if (!on) {
        host::HostLog::Instance().SetSink({});
        return;
    }
    host::HostLog::Instance().SetSink([](std::string const& line) { std::cout << line << std::endl; });
}

// The first line of a text, cut to a length a log line can show.
std::string Excerpt(VlObjects::SoString const& text)
{
    constexpr std::size_t kLength = 60;
    std::string line(text.text(), static_cast<std::size_t>(text.length()));
    line = line.substr(0, line.find('\n'));
    if (line.size() > kLength)
        line = line.substr(0, kLength) + "...";
    return line;
}

// Each script a peer sends the idling host, with its outcome: a failing or stopped peer script
// shows here as well as at its sender.
void LogPeerScript(VlObjects::TressilTalk::Message const& request, long code, VlObjects::SoString const& text)
{
    std::string const sender(request.mSender.text(), static_cast<std::size_t>(request.mSender.length()));
    std::string const outcome
        = code == 0 ? "result: " + Excerpt(text) : "error " + std::to_string(code) + ": " + Excerpt(text);
    host::HostLog::Instance().Record("peer script", {sender, Excerpt(request.mBody), outcome});
}

}  // namespace

int main(int argc, char** argv)
{
    vnhost::HostOptions options;
    switch (vnhost::ParseHostOptions(argc, argv, options, std::cerr)) {
    case vnhost::ParseOutcome::kHelp:
        vnhost::PrintUsage(std::cout);
        return 0;
    case vnhost::ParseOutcome::kUsageError:
        vnhost::PrintUsage(std::cerr);
        return 2;
    case vnhost::ParseOutcome::kRun:
        break;
    }
    kelcore::utility::CoercedVector<kelcore::UTF16String> arguments;
    for (std::string const& argument : options.arguments)
        arguments.push_back(kelcore::utility::UTF8to16(argument));
    std::signal(SIGPIPE, SIG_IGN);
    HandleStopSignals();
    VlCore::Context::get()->setCheck(&StopCheck, nullptr);

    if (!SetUpHost(options))
        return 2;
    std::cout << "host log:" << std::endl;
    if (options.verbose) {
        host::HostLog::Instance().Print(std::cout);
        StreamHostLog(true);
    }
    VlObjects::TressilTalkLiveObject::VorlangHandler::setRequestObserver(&LogPeerScript);
    VN::Initialize();
    VN::SetDebugger();
    StreamHostLog(true);
    kelcore::Result const result
        = VN::RunScript(VN::CreateFileScriptObject(kelcore::utility::UTF8to16(options.script), arguments));
    IdleWhilePending();
    bool raised = true;
    for (vnhost::HostRequest const& request : options.hostRequests) {
        std::string error;
        if (!host::HostRequests::Raise(request.name, request.arguments, error)) {
            std::cerr << "vnhost: " << error << "\n";
            raised = false;
        }
        IdleWhilePending();
    }
    if (options.idleSeconds > 0) {
        std::cout << "idling " << options.idleSeconds << " s as korvenadristel-" << kHostVersion << std::endl;
        IdleFor(options.idleSeconds);
    }
    // A script that did not run to its end leaves its edits half done: they are not saved.
    bool const ranToItsEnd = result == VN::kResult_Success;
    bool const saved = !options.saveProject || !ranToItsEnd || SaveProject(*options.saveProject);
    StreamHostLog(options.verbose);
    VN::Terminate();
    StreamHostLog(false);
    VlObjects::TressilTalkLiveObject::VorlangHandler::setRequestObserver(nullptr);

    kelcore::UTF16String const value = VN::LastRunValueText();
    if (!value.empty())
        std::cout << "value: " << kelcore::utility::UTF16toStdString(value) << "\n";
    std::cout << ResultLine(result) << std::endl;
    if (result == VN::kResult_ScriptFileMissing)
        std::cerr << "vnhost: cannot read " << options.script << "\n";
    if (options.saveProject && !ranToItsEnd)
        std::cerr << "vnhost: the script did not run to its end, so the project was not saved; " << *options.saveProject
                  << " is left as it was\n";
    if (!saved || !raised)
        return 2;
    return ranToItsEnd ? 0 : 1;
}
