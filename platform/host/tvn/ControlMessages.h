/*
 * Carries a control's new state as a typed message, with one type for each kind of value: an
 * index, a float or a bool. Each message names its control by id. The members start at zero or
 * false, so a sender fills in both.
 */
#pragma once

#include <cstdint>

#include "kelcore/messaging/TypedMessage.h"

namespace TVN {

// A view's control changed, as if the user had changed it.
struct SelectionChangedMessage : kelcore::messaging::TypedMessage<SelectionChangedMessage> {
    static constexpr char const* kTypeName = "TVN::SelectionChangedMessage";
    std::int32_t mControlID = 0;
    std::int32_t mIndex = 0;
};

struct FloatSliderControlChangedMessage : kelcore::messaging::TypedMessage<FloatSliderControlChangedMessage> {
    static constexpr char const* kTypeName = "TVN::FloatSliderControlChangedMessage";
    float mValue = 0.0F;
    std::int32_t mControlID = 0;
};

struct CheckBoxControlChangedMessage : kelcore::messaging::TypedMessage<CheckBoxControlChangedMessage> {
    static constexpr char const* kTypeName = "TVN::CheckBoxControlChangedMessage";
    bool mValue = false;
    std::int32_t mControlID = 0;
};

}  // namespace TVN
