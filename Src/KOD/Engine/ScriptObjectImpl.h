#pragma once

#include <cstdint>

#include <boost/intrusive_ptr.hpp>

#include "ScriptItem.h"
#include "ScriptItemMap.h"
#include "VlCore/LiveObject.h"
#include "VlCore/LivePropertyManager.h"
#include "kelcore/UTF16String.h"

namespace KVR::Engine {

class ScriptObject;

// The text a script call gets as its result when a member fails with a standard exception.
extern kelcore::UTF16String const kBadArgumentString;

// The live object scripts hold for a ScriptObject. Property reads and method calls run the
// registered item of the member id and end with 0, 20 (a standard exception in the member, the
// result then being kBadArgumentString) or 56 (no item under that id).
class ScriptObjectImpl : public VlCore::LiveObject {
public:
    explicit ScriptObjectImpl(ScriptObject* owner);

    int get(std::int32_t id, VlCore::Variant& result, VlCore::Error* error) override;
    int call(std::int32_t id, VlCore::Array const& arguments, VlCore::Variant& result, VlCore::Error* error) override;
    // Items register through the property manager, which announces each row.
    bool publishesRegisteredRows() const override { return true; }

    void RegisterItem(boost::intrusive_ptr<ScriptItem> const& item) { mItemMap.RegisterItem(item, &mPropertyManager); }
    void RegisterShared(void const* table, SharedRowSet::MakeItems make)
    {
        mItemMap.RegisterShared(table, make, &mPropertyManager);
    }
    void UnregisterItem(boost::intrusive_ptr<ScriptItem> const& item);
    void UnregisterItem(kelcore::UTF16String const& name);

    // The lifetime hand-over: this partner keeps its owner alive from now on.
    void TakeOverContainerObjectLifetimeManagement(boost::intrusive_ptr<ScriptObject> owner);

    // Null once the owner is gone.
    ScriptObject* GetOwner() const { return mOwner; }
    void ForgetOwner() { mOwner = nullptr; }
    ScriptItemMap const& GetItemMap() const { return mItemMap; }

protected:
    ~ScriptObjectImpl() override;

private:
    int Dispatch(std::int32_t id, VlCore::Array const& arguments, VlCore::Variant& result, VlCore::Error* error);

    ScriptObject* mOwner;
    VlCore::LivePropertyManager mPropertyManager;
    // Held in the object: every script access reads it, one load fewer than behind a pointer.
    ScriptItemMap mItemMap;
};

}  // namespace KVR::Engine
