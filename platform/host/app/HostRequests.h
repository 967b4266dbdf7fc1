#pragma once
// The host UI's requests to its script manager, raised by name as the UI would raise them.

#include <string>
#include <vector>

namespace host {

// Each request is the message of its name (the message's type name without "LT::") broadcast on
// LT::kStation_ScriptManager with the arguments in its fields: a text for a path, a file, an
// event or a body; whole numbers for media and face ids. The three queries print nothing: their
// answer goes back to the host.
class HostRequests {
public:
    // The request names, in the order the host's UI offers them.
    static std::vector<std::string> Names();
    // False, with the reason, for a name that is no request or arguments that do not fit it.
    static bool Raise(std::string const& name, std::vector<std::string> const& arguments, std::string& error);
};

}  // namespace host
