/*
 * Runs a child process and talks to it through two pipes, one for its standard input and one for
 * its standard output. Lines go out through command and come back through readLine, on which
 * waitReady and waitForLine are built. Output that arrived beyond the line asked for stays in
 * mBuffered for the next call. If a pipe cannot be made, the pid and both descriptors stay -1,
 * which the other methods test for.
 */
#include "EndpointPeer.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>

EndpointPeer::EndpointPeer(const std::vector<std::string>& arguments)
{
    int input[2];
    int output[2];
    // O_CLOEXEC keeps these ends out of other programs started later; the copies dup2 makes in the
    // child do not carry the flag.
    if (pipe2(input, O_CLOEXEC) != 0)
        return;
    if (pipe2(output, O_CLOEXEC) != 0) {
        close(input[0]);
        close(input[1]);
        return;
    }
    // Built before the fork, because allocating in the child could hang if another thread held the
    // allocator's lock.
    std::vector<char*> argv;
    for (const std::string& word : arguments)
        argv.push_back(const_cast<char*>(word.c_str()));
    argv.push_back(nullptr);
    mPid = fork();
    if (mPid == 0) {
        dup2(input[0], STDIN_FILENO);
        dup2(output[1], STDOUT_FILENO);
        execv(argv[0], argv.data());
        // Leaves without running the exit handlers and buffered output inherited from the parent.
        _exit(127);
    }
    // If the parent kept output[1] open, read would not report the end of the child's output.
    close(input[0]);
    close(output[1]);
    mInput = input[1];
    mOutput = output[0];
}

EndpointPeer::~EndpointPeer()
{
    kill();
    if (mInput >= 0)
        close(mInput);
    if (mOutput >= 0)
        close(mOutput);
}

std::string EndpointPeer::waitReady()
{
    const std::string ready = "READY ";
    auto line = readLine(10000);
    return line && line->compare(0, ready.size(), ready) == 0 ? line->substr(ready.size()) : std::string();
}

std::optional<std::string> EndpointPeer::readLine(int waitMs)
{
    // One deadline for the whole line, so pieces arriving slowly do not restart the wait. A
    // complete line already buffered is returned even with a wait of 0.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
    std::size_t end;
    while ((end = mBuffered.find('\n')) == std::string::npos) {
        const auto left
            = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now())
                  .count();
        pollfd output {mOutput, POLLIN, 0};
        if (left <= 0 || mOutput < 0 || ::poll(&output, 1, int(left)) <= 0)
            return std::nullopt;
        char buffer[4096];
        const ssize_t n = read(mOutput, buffer, sizeof buffer);
        if (n <= 0)
            return std::nullopt;
        mBuffered.append(buffer, std::size_t(n));
    }
    std::string line = mBuffered.substr(0, end);
    mBuffered.erase(0, end + 1);
    return line;
}

void EndpointPeer::command(const std::string& line)
{
    const std::string text = line + "\n";
    if (mInput >= 0)
        (void)!write(mInput, text.data(), text.size());
}

bool EndpointPeer::waitForLine(const std::string& line, int waitMs)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
    while (true) {
        const auto left
            = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now())
                  .count();
        const auto got = readLine(int(left > 0 ? left : 0));
        if (!got)
            return false;
        if (*got == line)
            return true;
    }
}

bool EndpointPeer::pause()
{
    if (mPid <= 0 || ::kill(mPid, SIGSTOP) != 0)
        return false;
    // SIGSTOP takes effect after kill returns; WUNTRACED lets waitpid report the stop, and
    // WIFSTOPPED tells it from an exit.
    int status = 0;
    return waitpid(mPid, &status, WUNTRACED) == mPid && WIFSTOPPED(status);
}

void EndpointPeer::resume()
{
    if (mPid > 0)
        ::kill(mPid, SIGCONT);
}

void EndpointPeer::kill()
{
    if (mPid <= 0)
        return;
    ::kill(mPid, SIGKILL);
    // Collects the dead child so that no zombie stays; the -1 then turns a second call, such as
    // the destructor's, into a no-op.
    waitpid(mPid, nullptr, 0);
    mPid = -1;
}
