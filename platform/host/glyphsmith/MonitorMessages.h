#pragma once

#include "kelcore/messaging/TypedMessage.h"

namespace Glyphsmith {

// The titler library's monitor station.
inline char const* const kStation_GSMonitorStation = "glyphsmith.gsmonitor";

// A property of the titler changed.
struct TitlerPropertyChangedMessage : kelcore::messaging::TypedMessage<TitlerPropertyChangedMessage> {
    static constexpr char const* kTypeName = "Glyphsmith::TitlerPropertyChangedMessage";
};

}  // namespace Glyphsmith
