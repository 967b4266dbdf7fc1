/*
 * Resolves a folder enumerator to a path through a table that pairs an environment variable with a
 * default. A non-empty variable wins; otherwise the default has its "~" or "@exe" prefix expanded.
 * Nothing is cached, so a changed environment shows at the next call.
 */
#include "InstallLayout.h"

#include <unistd.h>

#include <cstdlib>

namespace vnos {

namespace {

struct LayoutEntry {
    InstallLayout::Folder folder;
    const char* variable;
    const char* defaultPath;
};

// Defaults beginning with "~" are taken from HOME; "@exe" is the running program's folder.
const LayoutEntry kLayout[] = {
    {InstallLayout::kLaunchFolder, "VN_LAUNCH_FOLDER", "/Library/Application Support/Quenfor/Launch"},
    {InstallLayout::kStartupFolder, "VN_STARTUP_FOLDER", "@exe"},
    {InstallLayout::kPackageFolder, "VN_PACKAGE_FOLDER", "@exe/.."},
    {InstallLayout::kAllUsersDataFolder, "VN_ALL_USERS_DATA_FOLDER", "/usr/local/share"},
    {InstallLayout::kUserDataFolder, "VN_USER_DATA_FOLDER", "~/.local/share"},
    {InstallLayout::kCommonFilesFolder, "VN_COMMON_FILES_FOLDER", "/usr/local/share"},
    {InstallLayout::kUserAppSupportFolder, "VN_USER_APP_SUPPORT_FOLDER", "~/.local/share"},
    {InstallLayout::kInstallerDatabase, "VN_INSTALLER_DB", "/var/lib/quenfor/installer.db"},
    {InstallLayout::kLibraryFolder, "VN_LIBRARY_FOLDER", "@exe/../lib"},
    {InstallLayout::kTrustedWebDomainSuffix, "VN_TRUSTED_WEB_DOMAIN_SUFFIX", ""},
};

std::string expand(std::string const& path)
{
    // With HOME=/home/u, "~/.local/share" gives "/home/u/.local/share"; without HOME it gives
    // "/.local/share".
    if (path.compare(0, 1, "~") == 0) {
        char const* home = std::getenv("HOME");
        return std::string(home ? home : "") + path.substr(1);
    }
    if (path.compare(0, 4, "@exe") == 0) {
        char buf[4096];
        // readlink writes no terminating zero, so the string is built from the returned length.
        ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
        std::string exe = n > 0 ? std::string(buf, std::size_t(n)) : std::string("/");
        // For "/opt/app/bin/tool", "@exe/../lib" gives "/opt/app/bin/../lib"; the ".." is kept.
        return exe.substr(0, exe.rfind('/')) + path.substr(4);
    }
    return path;
}

// Null for a value without a table row, which both callers turn into an empty string.
const LayoutEntry* find(InstallLayout::Folder folder)
{
    for (const LayoutEntry& entry : kLayout)
        if (entry.folder == folder)
            return &entry;
    return nullptr;
}

}  // namespace

std::string InstallLayout::path(Folder folder)
{
    const LayoutEntry* entry = find(folder);
    if (entry == nullptr)
        return std::string();
    const char* value = std::getenv(entry->variable);
    // The variable's value is used as it stands: a leading "~" or "@exe" in it is not expanded.
    return value != nullptr && *value != '\0' ? std::string(value) : expand(entry->defaultPath);
}

const char* InstallLayout::variable(Folder folder)
{
    const LayoutEntry* entry = find(folder);
    return entry != nullptr ? entry->variable : "";
}

}  // namespace vnos
