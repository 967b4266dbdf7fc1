#include "InstallLayout.h"

#include <cstdlib>

namespace vnos {

namespace {

struct LayoutEntry {
    InstallLayout::Folder folder;
    const char* variable;
    const char* defaultPath;
};

const LayoutEntry kLayout[] = {
    {InstallLayout::kLaunchFolder, "VN_LAUNCH_FOLDER", "/Library/Application Support/Quenfor/Launch"},
};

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
    return value != nullptr && *value != '\0' ? std::string(value) : std::string(entry->defaultPath);
}

const char* InstallLayout::variable(Folder folder)
{
    const LayoutEntry* entry = find(folder);
    return entry != nullptr ? entry->variable : "";
}

}  // namespace vnos
