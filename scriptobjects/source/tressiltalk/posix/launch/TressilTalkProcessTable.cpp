#include "TressilTalkProcessTable.h"

#include <sys/types.h>
#include <sys/wait.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <string>

namespace TressilTalkUtils {

namespace {

// The fields of /proc/<pid>/stat after the command name: the state is the first and the
// start time the twentieth.
const int kStartTimeField = 19;

std::mutex& tableLock()
{
    static std::mutex* lock = new std::mutex();
    return *lock;
}

// Launched process id -> its start time.
std::map<int, unsigned long long>& launched()
{
    static std::map<int, unsigned long long>* table = new std::map<int, unsigned long long>();
    return *table;
}

// The state letter and start time of pid; false when there is no such process.
bool readStat(int pid, char& state, unsigned long long& startTime)
{
    char path[64];
    std::snprintf(path, sizeof path, "/proc/%d/stat", pid);
    std::FILE* file = std::fopen(path, "r");
    if (file == nullptr)
        return false;
    char buffer[1024];
    const std::size_t size = std::fread(buffer, 1, sizeof buffer - 1, file);
    std::fclose(file);
    buffer[size] = '\0';
    // The command name may hold blanks and parentheses; the fields follow its last ")".
    const char* fields = std::strrchr(buffer, ')');
    if (fields == nullptr)
        return false;
    ++fields;
    char* end = nullptr;
    for (int field = 0; field <= kStartTimeField; ++field) {
        while (*fields == ' ')
            ++fields;
        if (*fields == '\0')
            return false;
        if (field == 0)
            state = *fields;
        if (field == kStartTimeField) {
            startTime = std::strtoull(fields, &end, 10);
            return end != fields;
        }
        fields = std::strchr(fields, ' ');
        if (fields == nullptr)
            return false;
    }
    return false;
}

// True when the launched child pid has exited (it is reaped then).
bool reapIfExited(int pid)
{
    int status = 0;
    return waitpid(pid, &status, WNOHANG) == pid;
}

}  // namespace

void ProcessTable::recordLaunch(int pid)
{
    const unsigned long long started = startTime(pid);
    std::lock_guard<std::mutex> lock(tableLock());
    launched()[pid] = started;
}

unsigned long long ProcessTable::startTime(int pid)
{
    char state = 0;
    unsigned long long started = 0;
    return readStat(pid, state, started) ? started : 0;
}

void ProcessTable::reapExited()
{
    std::lock_guard<std::mutex> lock(tableLock());
    for (const auto& entry : launched())
        reapIfExited(entry.first);
}

bool ProcessTable::isAlive(unsigned long pid)
{
    if (pid == 0 || pid > static_cast<unsigned long>(INT_MAX))
        return false;
    const int id = static_cast<int>(pid);
    bool known = false;
    unsigned long long recorded = 0;
    {
        std::lock_guard<std::mutex> lock(tableLock());
        const auto found = launched().find(id);
        if (found != launched().end()) {
            known = true;
            recorded = found->second;
            // Kept after reaping: the start time tells a new owner of the id apart.
            if (reapIfExited(id))
                return false;
        }
    }
    char state = 0;
    unsigned long long started = 0;
    if (!readStat(id, state, started) || state == 'Z' || state == 'X')
        return false;
    return !known || recorded == 0 || started == recorded;
}

}  // namespace TressilTalkUtils
