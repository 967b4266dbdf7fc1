/*
 * Keeps two process-wide flags about sibling applications, each with a setter that logs the value
 * before storing it and a getter that reads it.
 */
#include "lt/InstalledPeers.h"

#include <atomic>

#include "base/HostLog.h"

namespace LT {
namespace {

// Atomic, so a read on one thread may overlap a set on another; false until set.
std::atomic<bool> sSRDInstalled {false};
std::atomic<bool> sSRDEditorInstalled {false};

char const* AsText(bool value)
{
    return value ? "true" : "false";
}

}  // namespace

void SetIsSRDInstalled(bool installed)
{
    host::HostLog::Instance().Record("LT::SetIsSRDInstalled", {AsText(installed)});
    sSRDInstalled = installed;
}

void SetIsSRDEditorInstalled(bool installed)
{
    host::HostLog::Instance().Record("LT::SetIsSRDEditorInstalled", {AsText(installed)});
    sSRDEditorInstalled = installed;
}

bool IsSRDInstalled()
{
    return sSRDInstalled;
}

bool IsSRDEditorInstalled()
{
    return sSRDEditorInstalled;
}

}  // namespace LT
