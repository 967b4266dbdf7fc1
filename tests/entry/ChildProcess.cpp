/*
 * Starts a program with fork and execv, its standard input and output on two pipes, and reads what
 * it writes under a time limit. The readers draw on Fill, which appends the next chunk to
 * mBuffered; they cut their part from the front and leave the rest, so line and byte reads can be
 * mixed. A wait is turned into one deadline at the start, which all the partial reads of that call
 * share. mPid is above 0 only while there is a child to signal or reap.
 */
#include "ChildProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>

namespace entrytest {
namespace {

// Never negative, because poll takes a negative timeout as no limit at all. Less than a whole
// millisecond left counts as 0.
int MillisecondsLeft(std::chrono::steady_clock::time_point deadline) {
  auto const left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
  return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

}  // namespace

ChildProcess::ChildProcess(std::vector<std::string> const& arguments) {
  int input[2];
  int output[2];
  if (pipe2(input, O_CLOEXEC) != 0) return;
  if (pipe2(output, O_CLOEXEC) != 0) {
    close(input[0]);
    close(input[1]);
    return;
  }
  std::vector<char*> argv;
  for (std::string const& word : arguments) argv.push_back(const_cast<char*>(word.c_str()));
  argv.push_back(nullptr);
  mPid = fork();
  if (mPid == 0) {
    // dup2 clears the close-on-exec flag on the copies, so they survive execv while the four pipe
    // descriptors close.
    dup2(input[0], STDIN_FILENO);
    dup2(output[1], STDOUT_FILENO);
    execv(argv[0], argv.data());
    // _exit skips the exit handlers and stdio buffers inherited from the parent, which exit would
    // run and flush a second time.
    _exit(127);
  }
  close(input[0]);
  // With this write end still open here, reading would never report the end of the child's output.
  close(output[1]);
  mInput = input[1];
  mOutput = output[0];
}

ChildProcess::~ChildProcess() {
  if (mPid > 0) {
    kill(mPid, SIGKILL);
    waitpid(mPid, nullptr, 0);
  }
  if (mInput >= 0) close(mInput);
  if (mOutput >= 0) close(mOutput);
}

// Reads what is there within the wait; false at the end of the output or when the wait is over.
bool ChildProcess::Fill(int waitMs) {
  pollfd output{mOutput, POLLIN, 0};
  if (mOutput < 0 || poll(&output, 1, waitMs) <= 0) return false;
  char buffer[4096];
  ssize_t const n = read(mOutput, buffer, sizeof buffer);
  if (n <= 0) return false;
  mBuffered.append(buffer, static_cast<std::size_t>(n));
  return true;
}

std::optional<std::string> ChildProcess::ReadLine(int waitMs) {
  auto const deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
  std::size_t end;
  while ((end = mBuffered.find('\n')) == std::string::npos) {
    if (!Fill(MillisecondsLeft(deadline))) return std::nullopt;
  }
  std::string line = mBuffered.substr(0, end);
  mBuffered.erase(0, end + 1);
  return line;
}

std::optional<std::string> ChildProcess::ReadLineStartingWith(std::string const& prefix, int waitMs) {
  auto const deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
  while (std::optional<std::string> line = ReadLine(MillisecondsLeft(deadline))) {
    // Lines that do not match are consumed and lost to later reads.
    if (line->compare(0, prefix.size(), prefix) == 0) return line;
  }
  return std::nullopt;
}

std::optional<std::string> ChildProcess::ReadBytes(std::size_t count, int waitMs) {
  auto const deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
  while (mBuffered.size() < count) {
    if (!Fill(MillisecondsLeft(deadline))) return std::nullopt;
  }
  std::string bytes = mBuffered.substr(0, count);
  mBuffered.erase(0, count);
  return bytes;
}

std::string ChildProcess::ReadToEnd(int waitMs) {
  auto const deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
  while (Fill(MillisecondsLeft(deadline))) {
  }
  std::string all;
  all.swap(mBuffered);
  return all;
}

void ChildProcess::Signal(int signal) {
  if (mPid > 0) kill(mPid, signal);
}

int ChildProcess::Wait(int waitMs) {
  if (mPid <= 0) return -1;
  auto const deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
  int status = 0;
  while (waitpid(mPid, &status, WNOHANG) == 0) {
    if (MillisecondsLeft(deadline) == 0) {
      kill(mPid, SIGKILL);
      waitpid(mPid, nullptr, 0);
      mPid = -1;
      return -1;
    }
    usleep(2000);
  }
  // The child is reaped and its number may be reused, so the destructor must not signal it.
  mPid = -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace entrytest
