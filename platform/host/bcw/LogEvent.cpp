/*
 * Forwards the three texts unchanged, in parameter order, as one host log entry.
 */
#include "bcw/LogEvent.h"

#include "base/HostLog.h"

namespace BCW {

void LogEvent(std::string const& product, std::string const& category, std::string const& action)
{
    host::HostLog::Instance().Record("BCW::LogEvent", {product, category, action});
}

}  // namespace BCW
