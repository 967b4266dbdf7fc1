#pragma once
#include <string>

namespace vnos {

// The per-user folder that holds one socket file per served message port:
// $XDG_RUNTIME_DIR/tressiltalk, else /tmp/tressiltalk-<uid>.
class PortFolder {
public:
    static std::string path();
    // Creates the folder (mode 0700) when missing. False, with every port operation failing,
    // when it is a symbolic link, not a folder, owned by another user or open to group or others.
    static bool ready(std::string* why = nullptr);
    // File name of a port inside the folder. Names come from outside (peers, scripts), so every
    // byte outside [A-Za-z0-9_-] and a leading '.' are written as %XX; a name whose file would not
    // fit a socket path becomes "#" and the SHA-1 of the name in hex.
    static std::string fileName(std::string const& portName);
    static std::string socketPath(std::string const& portName);
    static std::string lockPath(std::string const& portName);
};

}  // namespace vnos
