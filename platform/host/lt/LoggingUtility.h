#pragma once

#include <cstdint>

#include "kelcore/UTF16String.h"

namespace LT::Logger {

// The host's general log; this host writes it to the host log.
class LoggingUtility {
public:
    void Log(kelcore::UTF16String const& text, std::int32_t level);
};

}  // namespace LT::Logger
