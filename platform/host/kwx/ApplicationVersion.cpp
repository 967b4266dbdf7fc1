/*
 * Keeps the version text behind a mutex, so that threads can read and set it concurrently; it is
 * "22.0" until set.
 */
#include "kwx/ApplicationVersion.h"

#include <mutex>

namespace KWX {
namespace {

struct VersionText {
    std::mutex mutex;
    std::string text = "22.0";
};

VersionText& Version()
{
    static VersionText* version = new VersionText;
    return *version;
}

}  // namespace

std::string GetApplicationVersion()
{
    VersionText& version = Version();
    std::lock_guard<std::mutex> lock(version.mutex);
    // The returned copy is made before the lock is released.
    return version.text;
}

void SetApplicationVersion(std::string text)
{
    VersionText& version = Version();
    std::lock_guard<std::mutex> lock(version.mutex);
    version.text = std::move(text);
}

}  // namespace KWX
