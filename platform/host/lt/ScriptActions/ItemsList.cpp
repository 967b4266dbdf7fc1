/*
 * Gives the items list its counted lifetime, interface lookup and type key, so that it can travel
 * as an automation record. The object deletes itself when the last reference is released.
 */
#include "lt/ScriptActions/ItemsList.h"

namespace LT::ScriptActions {

ItemsList::ItemsList() = default;

ItemsList::~ItemsList() = default;

void ItemsList::AddRef() const
{
    mRefCount.fetch_add(1, std::memory_order_seq_cst);
}

void ItemsList::Release() const
{
    if (mRefCount.fetch_sub(1, std::memory_order_seq_cst) == 1)
        delete this;
}

kelcore::Result ItemsList::QueryMap(kelcore::classref::InterfaceID const& interfaceID, void** out)
{
    // The cast comes before the conversion to void*, so the caller receives the address of the
    // AutomationData part, which it can cast back to that type.
    if (interfaceID == AutomationData::kInterfaceID) {
        *out = static_cast<AutomationData*>(this);
        return 0;
    }
    if (interfaceID == kInterfaceID) {
        *out = this;
        return 0;
    }
    *out = nullptr;
    return kelcore::classref::kResult_NoSuchInterface;
}

kelcore::classref::Unknown* ItemsList::GetUnknown()
{
    return this;
}

ItemsList::operator kelcore::classref::InterfaceRef<kelcore::classref::Unknown>()
{
    return kelcore::classref::InterfaceRef<kelcore::classref::Unknown>(GetUnknown());
}

kelcore::UTF16String ItemsList::GetType() const
{
    return u"ItemsList";
}

}  // namespace LT::ScriptActions
