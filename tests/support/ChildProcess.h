#pragma once

#include <sys/types.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace testsupport {

// A program started for a test, its standard input and output on pipes (close-on-exec, so no
// child holds another child's pipe open). Killed, if still running, when the object goes.
class ChildProcess {
public:
    // Environment overrides: a value replaces the variable, nullopt removes it.
    using Environment = std::map<std::string, std::optional<std::string>>;

    // arguments[0] is the program's path.
    explicit ChildProcess(std::vector<std::string> const& arguments, Environment const& environment = {});
    ~ChildProcess();
    ChildProcess(ChildProcess const&) = delete;
    ChildProcess& operator=(ChildProcess const&) = delete;

    bool Started() const { return mPid > 0; }

    // The next line of its output; nothing when none came within the wait.
    std::optional<std::string> ReadLine(int waitMs = 10000);
    // Output lines up to and including the first that starts with prefix; nothing when none came.
    std::optional<std::string> ReadLineStartingWith(std::string const& prefix, int waitMs = 10000);
    // The next count bytes of its output; nothing when they did not all come within the wait.
    std::optional<std::string> ReadBytes(std::size_t count, int waitMs = 10000);
    // Everything it writes until it closes its output, or until the wait is over.
    std::string ReadToEnd(int waitMs = 10000);
    void Signal(int signal);
    // Closes its standard input, so children held back on it go on at the same instant.
    void Release();
    // Its exit status; -1 when it did not end normally within the wait (it is then killed).
    int Wait(int waitMs = 10000);
    // Release, the rest of its output and Wait; the exit status goes to exitCode.
    std::string Finish(int* exitCode = nullptr, int waitMs = 10000);

private:
    bool Fill(int waitMs);

    pid_t mPid = -1;
    int mInput = -1;
    int mOutput = -1;
    std::string mBuffered;
};

}  // namespace testsupport
