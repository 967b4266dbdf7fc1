#pragma once

#include <cstdint>

#include "kelcore/UTF16String.h"
#include "kelcore/messaging/TypedMessage.h"

namespace HX {

// Sent to a sharing view: select the entry of its list.
struct SelectListItem : kelcore::messaging::TypedMessage<SelectListItem> {
    static constexpr char const* kTypeName = "HX::SelectListItem";
    std::int32_t mIndex = 0;
};

// Sent to a destination's view: where and under which name the result is saved.
struct UpdateSaveParameters : kelcore::messaging::TypedMessage<UpdateSaveParameters> {
    static constexpr char const* kTypeName = "HX::UpdateSaveParameters";
    UpdateSaveParameters(kelcore::UTF16String const& first, kelcore::UTF16String const& second)
        : mFirst(first), mSecond(second)
    {
    }
    kelcore::UTF16String mFirst;
    kelcore::UTF16String mSecond;
};

// Sent to a destination's view: the choices are made, the export may start.
struct PresetSelectionCompleted : kelcore::messaging::TypedMessage<PresetSelectionCompleted> {
    static constexpr char const* kTypeName = "HX::PresetSelectionCompleted";
};

}  // namespace HX
