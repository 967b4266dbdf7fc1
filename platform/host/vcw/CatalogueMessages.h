#pragma once

#include "kelcore/UTF16String.h"
#include "kelcore/messaging/TypedMessage.h"

namespace VCW {

// A script the catalogue wrapper asks the scripting layer to forward to the catalogue
// application; broadcast on kStation_VCWDBChangeMessages.
struct SendMessageToDristelHoardex : kelcore::messaging::TypedMessage<SendMessageToDristelHoardex> {
    static constexpr char const* kTypeName = "VCW::SendMessageToDristelHoardex";
    kelcore::UTF16String mBody;
};

}  // namespace VCW
