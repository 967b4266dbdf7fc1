#pragma once

#include <cstdint>

#include "kelcore/messaging/TypedMessage.h"

namespace TVN {

// Which workspace and panel the UI shows, as the UI numbers them.
using IPodContextID = std::int32_t;

// Broadcast on kStation_IPodContext when the UI's context changes.
struct IPodContextChangeMessage : kelcore::messaging::TypedMessage<IPodContextChangeMessage> {
    static constexpr char const* kTypeName = "TVN::IPodContextChangeMessage";
    IPodContextID mContext = 0;
};

}  // namespace TVN
