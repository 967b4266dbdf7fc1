/*
 * Holds constant specifier texts of suite applications; registerRunningApps walks the first table
 * to find those that run.
 */
#include "TressilTalkSuiteApplications.h"

namespace VlObjects {

const char* const kRunningSuiteApplications[kRunningSuiteApplicationCount] = {
    "korvenadristel-17.0",
    "korvenadristel-18.0",
    "korvenadristel-19.0",
    "srdhoardex-17.0",
    "srdhoardex-18.0",
    "srdhoardex-19.0",
    "srdhoardex-19.0-en_us",
    "srdeditor-17.0",
    "srdeditor-18.0",
    "srdeditor-19.0",
    "srdeditor-19.0-en_us",
    "srdlauncher-17.0",
    "srdlauncher-18.0",
    "srdlauncher-19.0",
    "kodlauncher-17.0",
    "kodlauncher-18.0",
    "kodlauncher-19.0",
    "mvrworker-18.0",
    "mvrworker-19.0",
    "vdbg-4.5",
    "vdbg-19.0",
    "kod-19.0",
};

// Group lookups scan from the end, so entries stored in this order have their ".*" members met
// before the exact ones.
const char* const kDefaultSuiteGroupMembers[kDefaultSuiteGroupMemberCount] = {
    "korvenadristel-19.0",
    "srdhoardex-19.0",
    "srdeditor-19.0",
    "srdlauncher-19.0",
    "kodlauncher-19.0",
    "mvrworker-19.0",
    "vdbg-19.0",
    "kod-19.0",
    "korvenadristel-19.*",
    "srdhoardex-19.*",
    "srdeditor-19.*",
};

// Put before a member, this forms an entry that parseEntry splits into group "qs" and version "3".
const char* const kDefaultSuiteGroup = "qs/3/";

}  // namespace VlObjects
