/*
 * Starts the peer program with pipes on its standard input and output and turns what it prints
 * into names and blocks. Reads go through one buffer: fill adds whatever has arrived, and readLine
 * and readBytes cut their part off the front, so bytes read too early stay for the next call.
 * Signals stop, continue or end the peer.
 */
#include "PeerProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>

PeerProcess::PeerProcess(const std::vector<std::string>& arguments)
{
    int input[2];
    int output[2];
    // Close-on-exec keeps these ends out of peers started later; a copy of the input's write end
    // there would keep this peer's input open. The copies made by dup2 do not carry the flag. When
    // a pipe fails, the pid stays -1 and the signal methods do nothing.
    if (pipe2(input, O_CLOEXEC) != 0 || pipe2(output, O_CLOEXEC) != 0)
        return;
    // Built before the fork, and pointing into program and words, which must stay unchanged until
    // execv.
    std::vector<char*> argv;
    std::string program = TTPEER;
    argv.push_back(program.data());
    std::vector<std::string> words = arguments;
    for (auto& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    mPid = fork();
    if (mPid == 0) {
        dup2(input[0], STDIN_FILENO);
        dup2(output[1], STDOUT_FILENO);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    // With the parent's copy of the write end closed, a read reports the end once the peer is
    // gone.
    close(input[0]);
    close(output[1]);
    mInput = input[1];
    mOutput = output[0];
}

PeerProcess::~PeerProcess()
{
    kill();
    if (mInput >= 0)
        close(mInput);
    if (mOutput >= 0)
        close(mOutput);
}

// Returns false on timeout, end of output or error alike.
bool PeerProcess::fill(int waitMs)
{
    pollfd output {mOutput, POLLIN, 0};
    if (mOutput < 0 || ::poll(&output, 1, waitMs) <= 0)
        return false;
    char buffer[65536];
    ssize_t n = read(mOutput, buffer, sizeof buffer);
    if (n <= 0)
        return false;
    mBuffered.append(buffer, std::size_t(n));
    return true;
}

// The deadline covers all reads together. On failure the bytes received so far stay buffered.
std::optional<std::string> PeerProcess::readBytes(std::size_t count, int waitMs)
{
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
    while (mBuffered.size() < count) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0 || !fill(int(left.count())))
            return std::nullopt;
    }
    std::string bytes = mBuffered.substr(0, count);
    mBuffered.erase(0, count);
    return bytes;
}

std::optional<std::string> PeerProcess::readLine(int waitMs)
{
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
    std::size_t end;
    while ((end = mBuffered.find('\n')) == std::string::npos) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0 || !fill(int(left.count())))
            return std::nullopt;
    }
    std::string line = mBuffered.substr(0, end);
    mBuffered.erase(0, end + 1);
    return line;
}

std::string PeerProcess::waitReady()
{
    auto line = readLine(5000);
    const std::string ready = "READY ";
    return line && line->compare(0, ready.size(), ready) == 0 ? line->substr(ready.size()) : std::string();
}

// For "BLOCK 6" it reads 7 bytes and drops the closing one, so a block may itself contain line
// breaks. The wait applies to the line and to the bytes separately. A line with another tag is
// used up and gives nothing.
std::optional<std::string> PeerProcess::readBlock(int waitMs)
{
    auto line = readLine(waitMs);
    const std::string tag = "BLOCK ";
    if (!line || line->compare(0, tag.size(), tag) != 0)
        return std::nullopt;
    auto bytes = readBytes(std::stoul(line->substr(tag.size())) + 1, waitMs);
    if (!bytes)
        return std::nullopt;
    bytes->pop_back();
    return bytes;
}

void PeerProcess::release()
{
    if (mInput >= 0)
        (void)!write(mInput, "\n", 1);
}

void PeerProcess::pause()
{
    if (mPid > 0)
        ::kill(mPid, SIGSTOP);
}

void PeerProcess::resume()
{
    if (mPid > 0)
        ::kill(mPid, SIGCONT);
}

// Waiting for the process means its names and sockets are released on return. The pid of -1 makes
// a second call, such as the destructor's, harmless.
void PeerProcess::kill()
{
    if (mPid <= 0)
        return;
    ::kill(mPid, SIGKILL);
    waitpid(mPid, nullptr, 0);
    mPid = -1;
}
