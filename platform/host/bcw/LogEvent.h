#pragma once

#include <string>

namespace BCW {

// A usage-analytics event: the product, the category and the action. The stand-in host keeps
// the events in its log as "BCW::LogEvent".
void LogEvent(std::string const& product, std::string const& category, std::string const& action);

}  // namespace BCW
