/*
 * Holds the name and version that the running client reports, as one process-wide pair behind a
 * mutex, with built-in values until SetClientInfo replaces them.
 */
#include "kelcore/config/ClientInfo.h"

#include <mutex>

namespace kelcore::config {
namespace {

struct ClientInfo {
    std::mutex mutex;
    UTF16String name = u"Korvena Adristel";
    UTF16String version = u"22.0";
};

ClientInfo& Info()
{
    static ClientInfo* info = new ClientInfo;
    return *info;
}

}  // namespace

UTF16String GetClientName()
{
    std::lock_guard<std::mutex> lock(Info().mutex);
    // The returned copy is made before the lock is released, so a concurrent SetClientInfo cannot
    // change it.
    return Info().name;
}

UTF16String GetClientVersion()
{
    std::lock_guard<std::mutex> lock(Info().mutex);
    return Info().version;
}

void SetClientInfo(UTF16String name, UTF16String version)
{
    std::lock_guard<std::mutex> lock(Info().mutex);
    Info().name = std::move(name);
    Info().version = std::move(version);
}

}  // namespace kelcore::config
