/*
 * Builds placeholder items that carry a real name and kind but throw on every call.
 */
#include "DOM/NotYetBuiltMember.h"

namespace KVR::DOM {

NotYetBuiltMemberException::NotYetBuiltMemberException() : std::logic_error("Member not available") {}

KVR::Engine::ScriptItem::Ptr NotYetBuiltMember(kelcore::UTF16String const& name, std::uint32_t kind)
{
    KVR::Engine::ScriptItem::Ptr item(new KVR::Engine::ScriptItem);
    // Any kind other than kMethod, not just kReadOnlyProperty, becomes a read-only property.
    if (kind == KVR::Engine::ScriptItem::kMethod)
        item->SetAsMethod();
    else
        item->SetAsReadOnlyProperty();
    item->SetName(name);
    item->SetFunction([](VlCore::Array const*, VlCore::Variant*) { throw NotYetBuiltMemberException(); });
    return item;
}

}  // namespace KVR::DOM
