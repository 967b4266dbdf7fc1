#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

namespace entrytest {

// A program started for a test, its standard input and output on pipes. Killed, if still
// running, when the object goes.
class ChildProcess {
 public:
  explicit ChildProcess(std::vector<std::string> const& arguments);
  ~ChildProcess();
  ChildProcess(ChildProcess const&) = delete;
  ChildProcess& operator=(ChildProcess const&) = delete;

  // The next line of its output; nothing when none came within the wait.
  std::optional<std::string> ReadLine(int waitMs = 10000);
  // Output lines up to and including the first that starts with prefix; nothing when none came.
  std::optional<std::string> ReadLineStartingWith(std::string const& prefix, int waitMs = 10000);
  // The next count bytes of its output; nothing when they did not all come within the wait.
  std::optional<std::string> ReadBytes(std::size_t count, int waitMs = 10000);
  // Everything it writes until it closes its output, or until the wait is over.
  std::string ReadToEnd(int waitMs = 10000);
  void Signal(int signal);
  // Its exit status; -1 when it did not end normally within the wait (it is then killed).
  int Wait(int waitMs = 10000);

 private:
  bool Fill(int waitMs);

  pid_t mPid = -1;
  int mInput = -1;
  int mOutput = -1;
  std::string mBuffered;
};

}  // namespace entrytest
