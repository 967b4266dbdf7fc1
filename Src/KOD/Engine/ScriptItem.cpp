#include "ScriptItem.h"

#include "ScriptObject.h"

namespace KVR::Engine {

ScriptItem::ScriptItem() : mProperties(0) {}

ScriptItem::~ScriptItem() = default;

ScriptItem::Ptr ScriptItem::SetName(kelcore::UTF16String const& name)
{
    mName = name;
    return Ptr(this);
}

ScriptItem::Ptr ScriptItem::Make(kelcore::UTF16String const& name, std::uint32_t kind, Function function)
{
    Ptr item(new ScriptItem);
    if (kind == kMethod)
        item->SetAsMethod();
    else
        item->SetAsReadOnlyProperty();
    item->SetName(name);
    item->SetFunction(std::move(function));
    return item;
}

ScriptItem::Ptr ScriptItem::ConstructShared(kelcore::UTF16String const& name, std::uint32_t kind,
    SharedFunction function, void const* binding, char16_t const* const* parameterNames, std::size_t parameterCount)
{
    Ptr item = Make(name, kind, Function());
    item->mShared = function;
    item->mBinding = binding;
    item->mParameterNames = parameterNames;
    item->mParameterCount = parameterCount;
    return item;
}

ScriptItem::Ptr ScriptItem::ConstructObjectProperty(
    kelcore::UTF16String const& name, ObjectOut out, ChildGetter getter, ScriptObject* object)
{
    // The name is both the property and the child it reads, looked up at every read.
    return Make(name, kReadOnlyProperty, [out, getter, object, name](VlCore::Array const*, VlCore::Variant* result) {
        out((object->*getter)(kelcore::UTF16String(name)), result);
    });
}

}  // namespace KVR::Engine
