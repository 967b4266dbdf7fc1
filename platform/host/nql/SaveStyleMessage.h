#pragma once

#include "kelcore/messaging/TypedMessage.h"

namespace NQL {

// Asks the titler to save the look of the title being edited as a text style.
struct SaveStyleMessage : kelcore::messaging::TypedMessage<SaveStyleMessage> {
    static constexpr char const* kTypeName = "NQL::SaveStyleMessage";
};

}  // namespace NQL
