#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include <sys/types.h>

#include "ns/URL.h"

namespace NS {

using LaunchOptions = std::uint32_t;
inline constexpr LaunchOptions kLaunchWithErrorPresentation = 0x40;
inline constexpr LaunchOptions kLaunchAsync = 0x10000;

// The desktop's application launcher. An application is an executable file or a bundle
// (Name.app/Contents/MacOS/Name); it is started directly with the argument vector, never
// through a shell, so no argument can change what runs. Every launch is in the host log as
// "NSWorkspace::launchApplicationAtURL" (path, options, arguments...).
class Workspace {
public:
    static Workspace& Shared();

    // Whether the application was started.
    bool LaunchApplicationAtURL(URL const& url, LaunchOptions options, std::vector<std::string> const& arguments);

private:
    Workspace() = default;
    void ReapExited();

    std::mutex mMutex;
    // Started children not waited for yet (mMutex).
    std::vector<pid_t> mChildren;
};

}  // namespace NS
