/*
 * Starts a program with posix_spawn, its standard input and output replaced by pipes, and collects
 * what it prints. The constructor builds the child's environment and keeps the parent's end of
 * each pipe. release() closes the write end, so that the child reads end of file; finish() does
 * the same, then drains the output and reaps the process. If a pipe or the spawn fails, mPid stays
 * -1 and finish() reports -1 as the exit code.
 */
#include "ChildProcess.h"

#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

ChildProcess::ChildProcess(const std::string& program, const std::vector<std::string>& arguments, const Environment& environment)
{
    std::vector<std::string> variables;
    // Inherited variables that have an override are dropped here, so a replaced one is not passed
    // twice and a removed one not at all: "HOME=/a" is looked up as "HOME".
    for (char** variable = environ; *variable != nullptr; ++variable) {
        const std::string entry(*variable);
        if (environment.count(entry.substr(0, entry.find('='))) == 0)
            variables.push_back(entry);
    }
    for (const auto& [name, value] : environment)
        if (value)
            variables.push_back(name + "=" + *value);

    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (std::string& variable : variables)
        envp.push_back(variable.data());
    envp.push_back(nullptr);

    int input[2];
    int output[2];
    // Close-on-exec, so that no child holds another child's pipe open.
    if (pipe2(input, O_CLOEXEC) != 0)
        return;
    if (pipe2(output, O_CLOEXEC) != 0) {
        close(input[0]);
        close(input[1]);
        return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The copies made by dup2 do not inherit close-on-exec, so descriptors 0 and 1 survive the
    // exec.
    posix_spawn_file_actions_adddup2(&actions, input[0], 0);
    posix_spawn_file_actions_adddup2(&actions, output[1], 1);
    posix_spawn_file_actions_addclose(&actions, input[1]);
    posix_spawn_file_actions_addclose(&actions, output[0]);
    pid_t pid = -1;
    if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data()) == 0)
        mPid = pid;
    posix_spawn_file_actions_destroy(&actions);
    // The child's ends must be closed here: with output[1] still open in this process, the read
    // loop in finish() would never see end of file.
    close(input[0]);
    close(output[1]);
    mInput = input[1];
    mOutput = output[0];
}

ChildProcess::~ChildProcess()
{
    if (mPid > 0)
        finish();
    release();
    if (mOutput >= 0)
        close(mOutput);
}

void ChildProcess::release()
{
    if (mInput >= 0)
        close(mInput);
    mInput = -1;
}

std::string ChildProcess::finish(int* exitCode)
{
    release();
    std::string text;
    char buffer[512];
    ssize_t got;
    // Read before waiting: a child that has filled the pipe blocks in its write and would never
    // exit.
    while (mOutput >= 0 && (got = read(mOutput, buffer, sizeof buffer)) > 0)
        text.append(buffer, static_cast<size_t>(got));
    int status = 0;
    const bool exited = mPid > 0 && waitpid(mPid, &status, 0) == mPid && WIFEXITED(status);
    // Keeps the destructor from waiting for the same process again.
    mPid = -1;
    if (exitCode != nullptr)
        *exitCode = exited ? WEXITSTATUS(status) : -1;
    return text;
}
