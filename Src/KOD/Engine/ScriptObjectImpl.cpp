#include "ScriptObjectImpl.h"

#include <cassert>
#include <exception>
#include <utility>

#include "CallFailure.h"
#include "ScriptObject.h"
#include "VlCore/Array.h"
#include "VlCore/LiveBase.h"

namespace KVR::Engine {

kelcore::UTF16String const kBadArgumentString = u"Error - Bad argument list.";

namespace {

// A counted reference on the owner for the length of a call, so a member that lets the host
// drop the object (a wait that dispatches a refresh) still finishes on a live object. An object
// that nobody counts is being destroyed or was never handed to a holder: counting it up and
// down again would delete it.
boost::intrusive_ptr<ScriptObject> HoldOwner(ScriptObject* owner)
{
    return owner->GetRefCount() > 0 ? boost::intrusive_ptr<ScriptObject>(owner) : nullptr;
}

}  // namespace

ScriptObjectImpl::ScriptObjectImpl(ScriptObject* owner)
    : VlCore::LiveObject(nullptr, true), mOwner(owner)
{
    setPropertyManager(&mPropertyManager);
}

ScriptObjectImpl::~ScriptObjectImpl()
{
    // The items go before the owner, whose destruction may still ask this partner to remove one.
    mItemMap.Clear();
    // An owner that gave its lifetime to this partner is counted by it (see the take-over).
    if (mOwner && mOwner->IsLifetimeGiven())
        boost::intrusive_ptr<ScriptObject> const given(mOwner, false);  // released here
}

void ScriptObjectImpl::UnregisterItem(boost::intrusive_ptr<ScriptItem> const& item)
{
    mItemMap.UnregisterItem(mItemMap.FindItem(item));
}

void ScriptObjectImpl::UnregisterItem(kelcore::UTF16String const& name)
{
    mItemMap.UnregisterItem(mItemMap.FindItem(name));
}

void ScriptObjectImpl::TakeOverContainerObjectLifetimeManagement(boost::intrusive_ptr<ScriptObject> owner)
{
    // The partner keeps the count it is given; the owner marks itself as given, which is what
    // the destructor reads (no second pointer to the owner in every partner).
    assert(owner.get() == mOwner);
    owner.detach();
}

int ScriptObjectImpl::get(std::int32_t id, VlCore::Variant& result, VlCore::Error* error)
{
    static VlCore::Array const kNoArguments;
    return Dispatch(id, kNoArguments, result, error);
}

int ScriptObjectImpl::call(
    std::int32_t id, VlCore::Array const& arguments, VlCore::Variant& result, VlCore::Error* error)
{
    return Dispatch(id, arguments, result, error);
}

int ScriptObjectImpl::Dispatch(
    std::int32_t id, VlCore::Array const& arguments, VlCore::Variant& result, VlCore::Error* error)
{
    if (!isValid() || !mOwner)
        return setError(VlCore::kErrInvalidObject, id, error, false);
    ScriptItem* const found = mItemMap.ItemFor(id);
    if (!found)
        return setError(VlCore::kErrNotFound, id, error, false);

    // Locals end in reverse order: the call on the items first, then the owner, whose release may
    // take this partner with it; nothing touches the partner after the outcome is recorded.
    boost::intrusive_ptr<ScriptObject> const owner = HoldOwner(mOwner);
    ScriptItemMap::Call const call(mItemMap);  // keeps the item should it be replaced meanwhile
    ScriptItem const* const item = found;
    int code = 0;
    result.setNull();
    try {
        item->Invoke(*mOwner, &arguments, &result);
    } catch (std::exception const& failure) {
        ReportCallFailure(DescribeCallFailure(*item, *mOwner, failure));
        result.setString(VlCore::String(kBadArgumentString));
        code = VlCore::kErrBadArgumentList;
    }
    return setError(code, id, error, false);
}

}  // namespace KVR::Engine
