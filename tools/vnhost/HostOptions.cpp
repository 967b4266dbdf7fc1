/*
 * Turns the command line into a HostOptions and prints the usage text. ParseHostOptions moves one
 * Words cursor from left to right: leading words that start with "--" are looked up in kOptions,
 * and the row found consumes its own operands from the same cursor and writes its field. The next
 * word is the script, and the rest is split between script arguments and host requests. PrintUsage
 * walks the same table, so a new row is both parsed and shown.
 */
#include "HostOptions.h"

#include <cstdlib>
#include <cstring>

namespace vnhost {
namespace {

constexpr double kMaxIdleSeconds = 86400;
char const kHostRequestOption[] = "--host-request";

// The words of the command line, taken one by one.
class Words {
public:
    Words(int argc, char const* const* argv) : mArgc(argc), mArgv(argv) {}
    bool AtEnd() const { return mNext >= mArgc; }
    // Neither Peek nor Take checks the range, so callers test AtEnd first.
    char const* Peek() const { return mArgv[mNext]; }
    char const* Take() { return mArgv[mNext++]; }

private:
    int mArgc;
    char const* const* mArgv;
    // Starts at 1 to skip the program's own name in argv[0].
    int mNext = 1;
};

struct OptionRow {
    char const* name;
    char const* operands;  // as the usage shows them; empty for a flag
    char const* help;
    // Takes the option's operands; false, with the reason on errors, when they are wrong.
    bool (*take)(Words& words, HostOptions& options, std::ostream& errors);
};

// The option's one operand; false when the command line ends before it.
bool Operand(Words& words, char const* option, std::string& value, std::ostream& errors)
{
    if (words.AtEnd()) {
        errors << "vnhost: " << option << " needs a value\n";
        return false;
    }
    // The next word is taken whatever it looks like: "--project --verbose" sets the project to
    // "--verbose".
    value = words.Take();
    return true;
}

bool TakeIdle(Words& words, HostOptions& options, std::ostream& errors)
{
    std::string text;
    if (!Operand(words, "--idle", text, errors))
        return false;
    char* end = nullptr;
    double const seconds = std::strtod(text.c_str(), &end);
    // An empty text needs its own test, because strtod then leaves end on the terminator as if all
    // had been read. "5x" stops at the x and is refused. Writing !(seconds >= 0) instead of
    // seconds < 0 also refuses NaN, which fails every comparison; infinity fails the upper limit.
    if (text.empty() || *end != '\0' || !(seconds >= 0) || seconds > kMaxIdleSeconds) {
        errors << "vnhost: --idle needs a number of seconds from 0 to " << kMaxIdleSeconds << ", not \"" << text
               << "\"\n";
        return false;
    }
    options.idleSeconds = seconds;
    return true;
}

bool TakeProject(Words& words, HostOptions& options, std::ostream& errors)
{
    return Operand(words, "--project", options.project, errors);
}

bool TakeSaveProject(Words& words, HostOptions& options, std::ostream& errors)
{
    std::string path;
    if (!Operand(words, "--save-project", path, errors))
        return false;
    // An empty path must not be stored: saveProject would then hold a value, which counts as a
    // request to save.
    if (path.empty()) {
        errors << "vnhost: --save-project needs the name of a file\n";
        return false;
    }
    options.saveProject = path;
    return true;
}

bool TakeVerbose(Words&, HostOptions& options, std::ostream&)
{
    options.verbose = true;
    return true;
}

bool TakeHelp(Words&, HostOptions& options, std::ostream&)
{
    options.help = true;
    return true;
}

OptionRow const kOptions[] = {
    {"--idle", "SECONDS", "after the run, idle with the host's endpoint up so that peers can send scripts", TakeIdle},
    {"--project", "FILE", "open this project file instead of the built-in demo project", TakeProject},
    {"--save-project", "FILE", "write the project to FILE when the script ran to its end", TakeSaveProject},
    {"--verbose", "", "also log the host's own set-up and tear-down calls", TakeVerbose},
    {"--help", "", "print this and exit", TakeHelp},
};

OptionRow const* Find(char const* word)
{
    for (OptionRow const& row : kOptions) {
        // Names match only as a whole, so "--idle=5" is not found.
        if (std::strcmp(row.name, word) == 0)
            return &row;
    }
    return nullptr;
}

bool LooksLikeOption(char const* word)
{
    return std::strncmp(word, "--", 2) == 0;
}

}  // namespace

// Fields are written as the words are read, so after kUsageError or kHelp the options may be
// partly filled. A repeated option such as "--idle 5 --idle 9" keeps the last value, 9.
ParseOutcome ParseHostOptions(int argc, char const* const* argv, HostOptions& options, std::ostream& errors)
{
    Words words(argc, argv);
    while (!words.AtEnd() && LooksLikeOption(words.Peek())) {
        char const* const word = words.Take();
        OptionRow const* const row = Find(word);
        if (!row) {
            errors << "vnhost: unknown option " << word << "\n";
            return ParseOutcome::kUsageError;
        }
        if (!row->take(words, options, errors))
            return ParseOutcome::kUsageError;
        // Answered before anything else is looked at, so that it works on any command line.
        if (options.help)
            return ParseOutcome::kHelp;
    }
    if (words.AtEnd()) {
        errors << "vnhost: no script given\n";
        return ParseOutcome::kUsageError;
    }
    options.script = words.Take();
    while (!words.AtEnd()) {
        char const* const word = words.Take();
        if (std::strcmp(word, kHostRequestOption) == 0) {
            if (words.AtEnd()) {
                errors << "vnhost: " << kHostRequestOption << " needs the name of a request\n";
                return ParseOutcome::kUsageError;
            }
            // The name is taken without a look at its form. For "s a --host-request R b", the
            // script is s, its argument a, and request R gets b.
            options.hostRequests.push_back({words.Take(), {}});
            continue;
        }
        // Once a request exists, later words no longer reach the script's arguments or the warning
        // below.
        if (!options.hostRequests.empty()) {
            options.hostRequests.back().arguments.emplace_back(word);
            continue;
        }
        // Not an error, since a script may take such words; but never silently.
        if (Find(word))
            errors << "vnhost: " << word << " comes after the script, so it is one of the script's arguments;"
                   << " host options go before SCRIPT\n";
        options.arguments.emplace_back(word);
    }
    return ParseOutcome::kRun;
}

void PrintUsage(std::ostream& out)
{
    out << "usage: vnhost [OPTIONS] SCRIPT [ARGS...] [--host-request NAME [ARG...]]...\n"
           "Runs SCRIPT in the stand-in host; ARGS fill %1, %2, ... in its text. Each host request\n"
           "is raised after the script, in order, as the host's UI raises it (the README lists them).\n"
           "Options (before SCRIPT):\n";
    for (OptionRow const& row : kOptions) {
        std::string head = std::string("  ") + row.name;
        if (*row.operands)
            head += std::string(" ") + row.operands;
        // Pads the column to 24 characters, but would also cut a longer head; the longest now, "
        // --save-project FILE", has 21.
        head.resize(24, ' ');
        out << head << row.help << "\n";
    }
}

}  // namespace vnhost
