/*
 * Runs the test debugger as a child process and watches it through files only. The constructor
 * writes the plan, start launches the program and waits for its ready line, and from then on tests
 * poll the log for the text they expect. A test that also has to serve messages passes a pump
 * function, which runs between looks at the log. The destructor ends the child whatever state it
 * is in.
 */
#pragma once
// A ttdebug process following a plan; its log is read from its file.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

class DebuggerProcess {
public:
    DebuggerProcess(const std::string& folder, const std::vector<std::string>& plan)
        : mPlanPath(folder + "/plan.txt"), mLogPath(folder + "/ttdebug.log")
    {
        writePlan(mPlanPath, plan);
        // Removes the log of an earlier run in the same folder, where an old READY or DONE would
        // end a wait at once.
        std::remove(mLogPath.c_str());
    }
    ~DebuggerProcess()
    {
        // The pid is -1 before start and after a failed fork, and kill with -1 would signal every
        // process it may reach. Waiting after the kill leaves no zombie behind.
        if (mPid > 0) {
            ::kill(mPid, SIGKILL);
            ::waitpid(mPid, nullptr, 0);
        }
    }
    DebuggerProcess(const DebuggerProcess&) = delete;
    DebuggerProcess& operator=(const DebuggerProcess&) = delete;

    static void writePlan(const std::string& path, const std::vector<std::string>& plan)
    {
        std::ofstream out(path);
        for (const auto& step : plan)
            out << step << "\n";
    }

    // Starts it and waits until its endpoint is up.
    bool start(const std::string& backend)
    {
        // argv points into these strings, so they must stay unchanged until the exec; the null
        // pointer added at the end closes the list as execv requires.
        std::vector<std::string> words {TTDEBUG, "--plan", mPlanPath, "--log", mLogPath, "--backend", backend};
        std::vector<char*> argv;
        for (auto& w : words)
            argv.push_back(w.data());
        argv.push_back(nullptr);
        mPid = ::fork();
        // Only the child comes in here. If the exec fails it leaves with _exit, so none of the
        // parent's exit handlers or buffered output run a second time.
        if (mPid == 0) {
            ::freopen("/dev/null", "w", stdout);
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
        return waitFor("READY", nullptr);
    }

    const std::string& logPath() const { return mLogPath; }
    const std::string& planPath() const { return mPlanPath; }

    std::string log() const
    {
        std::ifstream in(mLogPath);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    std::vector<std::string> lines(const char* prefix) const
    {
        std::vector<std::string> out;
        std::istringstream in(log());
        // rfind with position 0 can match only at the start, so this keeps lines that begin with
        // the prefix.
        for (std::string line; std::getline(in, line);)
            if (line.rfind(prefix, 0) == 0)
                out.push_back(line);
        return out;
    }
    // Waits (10 s at most) until the log holds the text, doing pump between looks.
    bool waitFor(const std::string& text, const std::function<void()>& pump) const
    {
        return waitFor(mLogPath, text, pump);
    }

    static bool waitFor(const std::string& logPath, const std::string& text, const std::function<void()>& pump)
    {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < until) {
            // The file is opened and read whole on each round, which picks up what was added since
            // and copes with a log that does not exist yet.
            std::ifstream in(logPath);
            std::stringstream content;
            content << in.rdbuf();
            if (content.str().find(text) != std::string::npos)
                return true;
            // The pump runs after a failed look, so what it causes is seen in a later round. Pass
            // null when the script run has already done the message handling.
            if (pump)
                pump();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }

private:
    std::string mPlanPath;
    std::string mLogPath;
    pid_t mPid = -1;
};
