#pragma once

#include <cstddef>
#include <stdexcept>

#include "ScriptItem.h"
#include "ScriptObject.h"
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

// One row of a member table that is registered on the placeholder.
struct NotYetBuiltRow {
    char16_t const* name;
    std::uint32_t kind;
};

template <std::size_t N>
void RegisterNotYetBuilt(KVR::Engine::ScriptObject& object, NotYetBuiltRow const (&rows)[N])
{
    for (NotYetBuiltRow const& row : rows)
        object.RegisterItem(NotYetBuiltMember(row.name, row.kind));
}

}  // namespace KVR::DOM
