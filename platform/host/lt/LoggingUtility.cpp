/*
 * Forwards general log messages to the host log, with the text converted from UTF-16 and the level
 * written as a number.
 */
#include "lt/LoggingUtility.h"

#include <string>

#include "base/HostLog.h"
#include "kelcore/utility/StringConversion.h"

namespace LT::Logger {

void LoggingUtility::Log(kelcore::UTF16String const& text, std::int32_t level)
{
    host::HostLog::Instance().Record(
        "LT::Logger::LoggingUtility::Log", {kelcore::utility::UTF16toStdString(text), std::to_string(level)});
}

}  // namespace LT::Logger
