/*
 * Starts a program with its standard input and output on pipes and reads what it writes under time
 * limits. All reading goes through Fill, which appends to mBuffered; the read methods take their
 * share from the front and leave the rest for the next call. Wait collects the exit status and
 * clears mPid, after which the object no longer counts as started. Finish joins the closing steps
 * in the order that lets the child end.
 */
#include "ChildProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>

extern char** environ;

namespace testsupport {
namespace {

// Stops at 0 because poll takes a negative timeout as an endless wait.
int MillisecondsLeft(std::chrono::steady_clock::time_point deadline)
{
    auto const left
        = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

// Copies the inherited variables except those the caller overrides, then adds the overrides that
// have a value. A name with nullopt is thus skipped by both loops and is missing in the child, and
// a replaced name does not appear twice.
std::vector<std::string> Variables(ChildProcess::Environment const& environment)
{
    std::vector<std::string> variables;
    for (char** variable = environ; *variable != nullptr; ++variable) {
        std::string const entry(*variable);
        if (environment.count(entry.substr(0, entry.find('='))) == 0)
            variables.push_back(entry);
    }
    for (auto const& [name, value] : environment)
        if (value)
            variables.push_back(name + "=" + *value);
    return variables;
}

constexpr auto kPollInterval = std::chrono::milliseconds(2);

}  // namespace

// With no arguments or when a pipe or the start fails, mPid stays -1 and Started() is false.
ChildProcess::ChildProcess(std::vector<std::string> const& arguments, Environment const& environment)
{
    if (arguments.empty())
        return;
    // The pointers in envp refer to these strings, so the vector must stay unchanged until
    // posix_spawn has returned.
    std::vector<std::string> variables = Variables(environment);
    std::vector<char*> argv;
    for (std::string const& word : arguments)
        argv.push_back(const_cast<char*>(word.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (std::string& variable : variables)
        envp.push_back(variable.data());
    envp.push_back(nullptr);

    int input[2];
    int output[2];
    if (pipe2(input, O_CLOEXEC) != 0)
        return;
    if (pipe2(output, O_CLOEXEC) != 0) {
        close(input[0]);
        close(input[1]);
        return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The duplicates on descriptors 0 and 1 do not inherit close-on-exec, so they are what the
    // child keeps of the pipes.
    posix_spawn_file_actions_adddup2(&actions, input[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) == 0)
        mPid = pid;
    posix_spawn_file_actions_destroy(&actions);
    // The parent must close the child's ends; with its own copy of output[1] open, it would not
    // see the end of the output when the child exits.
    close(input[0]);
    close(output[1]);
    mInput = input[1];
    mOutput = output[0];
}

ChildProcess::~ChildProcess()
{
    if (mPid > 0) {
        // The kill comes first so that the blocking waitpid is sure to end; the wait removes the
        // dead process from the process table.
        kill(mPid, SIGKILL);
        waitpid(mPid, nullptr, 0);
    }
    Release();
    if (mOutput >= 0)
        close(mOutput);
}

// Reads what is there within the wait; false at the end of the output or when the wait is over.
bool ChildProcess::Fill(int waitMs)
{
    // poll also reports a closed pipe; read then returns 0, which ends the reading with false.
    pollfd output {mOutput, POLLIN, 0};
    if (mOutput < 0 || poll(&output, 1, waitMs) <= 0)
        return false;
    char buffer[4096];
    ssize_t const n = read(mOutput, buffer, sizeof buffer);
    if (n <= 0)
        return false;
    mBuffered.append(buffer, static_cast<std::size_t>(n));
    return true;
}

std::optional<std::string> ChildProcess::ReadLine(int waitMs)
{
    // One deadline covers all the Fill calls, so output that trickles in cannot stretch the wait.
    auto const deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
    std::size_t end;
    while ((end = mBuffered.find('\n')) == std::string::npos) {
        // A line without its newline stays in the buffer, and a later call can complete it.
        if (!Fill(MillisecondsLeft(deadline)))
            return std::nullopt;
    }
    std::string line = mBuffered.substr(0, end);
    mBuffered.erase(0, end + 1);
    return line;
}

std::optional<std::string> ChildProcess::ReadLineStartingWith(std::string const& prefix, int waitMs)
{
    auto const deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
    // Lines that do not match are used up and cannot be read again.
    while (std::optional<std::string> line = ReadLine(MillisecondsLeft(deadline))) {
        if (line->compare(0, prefix.size(), prefix) == 0)
            return line;
    }
    return std::nullopt;
}

std::optional<std::string> ChildProcess::ReadBytes(std::size_t count, int waitMs)
{
    auto const deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
    while (mBuffered.size() < count) {
        if (!Fill(MillisecondsLeft(deadline)))
            return std::nullopt;
    }
    std::string bytes = mBuffered.substr(0, count);
    mBuffered.erase(0, count);
    return bytes;
}

std::string ChildProcess::ReadToEnd(int waitMs)
{
    auto const deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
    // False means the end of the output or of the time; either way the text gathered so far is
    // returned.
    while (Fill(MillisecondsLeft(deadline))) {}
    std::string all;
    all.swap(mBuffered);
    return all;
}

void ChildProcess::Signal(int signal)
{
    // The check matters because kill with pid -1 signals every process the user may signal.
    if (mPid > 0)
        kill(mPid, signal);
}

void ChildProcess::Release()
{
    if (mInput >= 0)
        close(mInput);
    // Makes a second call do nothing, as when the destructor runs after Finish; otherwise it could
    // close a descriptor that has been reused since.
    mInput = -1;
}

int ChildProcess::Wait(int waitMs)
{
    if (mPid <= 0)
        return -1;
    auto const deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
    int status = 0;
    // With WNOHANG, waitpid returns 0 while the child is still running, so the loop can watch the
    // deadline.
    while (waitpid(mPid, &status, WNOHANG) == 0) {
        if (MillisecondsLeft(deadline) == 0) {
            kill(mPid, SIGKILL);
            waitpid(mPid, nullptr, 0);
            mPid = -1;
            return -1;
        }
        usleep(std::chrono::duration_cast<std::chrono::microseconds>(kPollInterval).count());
    }
    // The child is collected and its number may be given to another process, so the destructor
    // must no longer signal it.
    mPid = -1;
    // An end by a signal gives -1, the same as running out of time.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string ChildProcess::Finish(int* exitCode, int waitMs)
{
    // Closing the input first ends a child that reads until then. Its output is read before the
    // wait, since a child blocked on a full pipe would not exit. Both steps get the full waitMs,
    // so the call can take twice that.
    Release();
    std::string const output = ReadToEnd(waitMs);
    int const status = Wait(waitMs);
    if (exitCode)
        *exitCode = status;
    return output;
}

}  // namespace testsupport
