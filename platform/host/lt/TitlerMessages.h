#pragma once

#include "kelcore/UTF16String.h"
#include "kelcore/messaging/TypedMessage.h"

namespace LT {

// The interactive titler's station: what it and its panels tell each other.
inline char const* const kStation_TitleActivation = "LT.TitleActivation";

// A text or style property of the title being edited changed.
struct TitlerTextAndStylePropertyChangedMessage
    : kelcore::messaging::TypedMessage<TitlerTextAndStylePropertyChangedMessage> {
    static constexpr char const* kTypeName = "LT::TitlerTextAndStylePropertyChangedMessage";
    kelcore::UTF16String mText;
};

// A text style was applied to the title; carries the name of the title's clip.
struct TitlerStyleClickedMessage : kelcore::messaging::TypedMessage<TitlerStyleClickedMessage> {
    static constexpr char const* kTypeName = "LT::TitlerStyleClickedMessage";
    kelcore::UTF16String mText;
};

// The title being edited was changed.
struct TitleModifiedMessage : kelcore::messaging::TypedMessage<TitleModifiedMessage> {
    static constexpr char const* kTypeName = "LT::TitleModifiedMessage";
};

}  // namespace LT
