#pragma once
#include "SoString.h"

// What the messaging system asks of the operating system: locale, sender id, clocks,
// files, folders and aliases. Texts are UTF-8 and paths are POSIX paths.
namespace TressilTalkUtils {

void init();
void exit();

// The user's locale, lower-cased, such as "en_us" (also the answer when the locale is
// unknown or its identifier does not fit in 15 ASCII characters).
VlObjects::SoString getCurrentLocale();
// "localhost:mac" followed by the process id.
VlObjects::SoString getSenderID();
// UTC milliseconds since 1 January 1970.
double getUTCTimeMilliSeconds();
void sleep(unsigned long ms);

VlObjects::SoString getLaunchFolderPath();
VlObjects::SoString getFolderSeparator();

bool fileExists(const VlObjects::SoString& path);
// True when the path exists already, else whether a folder (mode 0771, less the
// process umask) could be created there.
bool mkdir(const VlObjects::SoString& path);
bool rmdir(const VlObjects::SoString& path);
bool deleteFile(const VlObjects::SoString& path);
// Makes aliasPath an alias of targetPath (a symbolic link to the target's absolute
// path), replacing a file that is there. The target and the alias's folder must exist.
bool createAlias(const VlObjects::SoString& aliasPath, const VlObjects::SoString& targetPath);

}  // namespace TressilTalkUtils
