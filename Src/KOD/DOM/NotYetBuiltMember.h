#pragma once

#include <cstdint>
#include <stdexcept>

#include "ScriptItem.h"
#include "kelcore/UTF16String.h"

namespace KVR::DOM {

// Stands for a member whose behaviour has not been written yet: the member is registered in
// its place, so every id is final, and any use fails the script call with error 20.
class NotYetBuiltMemberException : public std::logic_error {
public:
    NotYetBuiltMemberException();
};

// kind is KVR::Engine::ScriptItem::kMethod or kReadOnlyProperty.
KVR::Engine::ScriptItem::Ptr NotYetBuiltMember(kelcore::UTF16String const& name, std::uint32_t kind);

}  // namespace KVR::DOM
