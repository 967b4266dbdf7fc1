#pragma once
#include <map>
#include <optional>
#include <string>
#include <vector>

// A real second process: started with its standard input held open, so that several
// children can be released at the same instant, and its standard output collected.
class ChildProcess {
public:
    // Environment overrides: a value replaces the variable, nullopt removes it.
    typedef std::map<std::string, std::optional<std::string>> Environment;

    ChildProcess(const std::string& program, const std::vector<std::string>& arguments, const Environment& environment);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool started() const { return mPid > 0; }
    // Closes the child's standard input.
    void release();
    // Releases the child, reads its output to the end and waits for it; the exit code
    // goes to exitCode (-1 when it did not exit normally).
    std::string finish(int* exitCode = nullptr);

private:
    int mPid = -1;
    int mInput = -1;
    int mOutput = -1;
};
