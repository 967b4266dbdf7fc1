#pragma once

#include <cstdint>

#include "kelcore/messaging/TypedMessage.h"

namespace LT {

// Posted on kStation_SequenceActivation: the DVD preview is to open in the given mode.
struct AutomationEnableDVDPreview : kelcore::messaging::TypedMessage<AutomationEnableDVDPreview> {
    static constexpr char const* kTypeName = "LT::AutomationEnableDVDPreview";
    std::int32_t mMode = 0;
};

// Broadcast on MK::kDVDLayoutStation: a button of the DVD preview is pressed.
struct AutomationRemoteDVDViewButtonMessage : kelcore::messaging::TypedMessage<AutomationRemoteDVDViewButtonMessage> {
    static constexpr char const* kTypeName = "LT::AutomationRemoteDVDViewButtonMessage";
    std::int32_t mButtonID = 0;
};

}  // namespace LT
