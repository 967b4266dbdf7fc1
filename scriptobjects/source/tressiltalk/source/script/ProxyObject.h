#pragma once
#include "VlCore/Containers.h"
#include "VlCore/LiveObject.h"
#include "VlCore/LivePropertyManager.h"

namespace VlObjects {

// Script objects of class "ProxyObject": reads and writes of chosen properties call functions
// of the same object (__defineGetter__, __defineSetter__).
class ProxyObject : public VlCore::LiveObject {
public:
    enum : std::int32_t { kDefineGetter = 2000, kDefineSetter = 2001 };

    // The class object leaves the two methods unknown; instances know them.
    explicit ProxyObject(bool classObject);

    VlCore::LiveObject* clone() override { return new ProxyObject(false); }
    int get(std::int32_t id, VlCore::Variant& result, VlCore::Error* error) override;
    int put(std::int32_t id, VlCore::Variant const& value, VlCore::Error* error) override;
    int call(std::int32_t id, VlCore::Array const& arguments, VlCore::Variant& result, VlCore::Error* error) override;

private:
    using Table = VlCore::THashTable<VlCore::String>;

    bool defineSetterOrGetter(Table& table, VlCore::Array const& arguments);
    // The function that a read or write of id runs, or empty when none applies.
    VlCore::String accessorFor(Table& table, std::int32_t id);
    static VlCore::String keyOf(std::int32_t id);

    VlCore::LivePropertyManager mProperties;
    Table mGetters;
    Table mSetters;
};

}  // namespace VlObjects
