// The stand-in host program's command line: its options, one table row each, and their parser.
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace vnhost {

// A request of the host's UI to raise after the script, by its name, with its arguments.
struct HostRequest {
    std::string name;
    std::vector<std::string> arguments;
};

struct HostOptions {
    double idleSeconds = 0;
    std::string project;                     // empty: the demo project
    std::optional<std::string> saveProject;  // none: not saved
    bool verbose = false;                    // also the lines of the host's own set-up and tear-down
    bool help = false;
    std::string script;
    std::vector<std::string> arguments;  // the script's, as given (UTF-8)
    std::vector<HostRequest> hostRequests;  // in the order given
};

enum class ParseOutcome { kRun, kHelp, kUsageError };

// Options come before the script; what follows it is the script's, up to the first
// "--host-request NAME", after which each word is an argument of the latest request. A usage error
// is explained on errors (the usage itself is the caller's to print).
ParseOutcome ParseHostOptions(int argc, char const* const* argv, HostOptions& options, std::ostream& errors);

// The usage line and one line per option.
void PrintUsage(std::ostream& out);

}  // namespace vnhost
