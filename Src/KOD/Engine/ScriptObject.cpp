#include "ScriptObject.h"

#include <utility>

#include "ScriptObjectImpl.h"

namespace KVR::Engine {

ScriptObject::ScriptObject() : mParent(nullptr), mImpl(new ScriptObjectImpl(this)), mLifetimeGiven(false) {}

ScriptObject::~ScriptObject()
{
    // Children are detached, not invalidated: one that dies invalidates its own partner.
    while (!mChildren.empty())
        RemoveChild(mChildren.begin());
    if (!mLifetimeGiven) {
        Invalidate();
        mImpl->ForgetOwner();
        mImpl->release();
    }
}

void ScriptObject::RegisterChildObject(kelcore::UTF16String const& name, boost::intrusive_ptr<ScriptObject> child)
{
    if (!child) {
        UnregisterChildObject(name);
        return;
    }
    // Registering the child that already has the name only publishes it again.
    auto const existing = mChildren.find(name);
    if (existing == mChildren.end() || existing->second != child)
        UnregisterChildObject(name);
    child->mParent = this;
    child->mName = name;
    mChildren[name] = child;
    RegisterItem(ScriptItem::ConstructObjectProperty(
        name, &ValidateOut<boost::intrusive_ptr<ScriptObject>>, &ScriptObject::GetChildObject, this));
}

void ScriptObject::UnregisterChildObject(kelcore::UTF16String const& name)
{
    auto const position = mChildren.find(name);
    if (position != mChildren.end()) {
        position->second->Invalidate();
        RemoveChild(position);
    }
    mImpl->UnregisterItem(name);
}

boost::intrusive_ptr<ScriptObject> ScriptObject::GetChildObject(kelcore::UTF16String const& name) const
{
    auto const position = mChildren.find(name);
    return position == mChildren.end() ? nullptr : position->second;
}

void ScriptObject::UnregisterFromParent()
{
    // This call may drop the parent's last reference to this object.
    if (mParent)
        mParent->UnregisterChildObject(kelcore::UTF16String(mName));
}

void ScriptObject::Invalidate()
{
    mImpl->invalidate();
}

void ScriptObject::GiveLifetimeManagementToVorlangObject()
{
    if (mLifetimeGiven)
        return;
    mImpl->TakeOverContainerObjectLifetimeManagement(boost::intrusive_ptr<ScriptObject>(this));
    // Set before the release: with no other holder of the partner it takes this object with it.
    mLifetimeGiven = true;
    mImpl->release();
}

void ScriptObject::RemoveChild(Children::iterator position)
{
    if (position == mChildren.end())
        return;
    boost::intrusive_ptr<ScriptObject> const child = std::move(position->second);
    child->mParent = nullptr;
    mChildren.erase(position);
}

void ScriptObject::RegisterItem(boost::intrusive_ptr<ScriptItem> const& item)
{
    mImpl->RegisterItem(item);
}

void ScriptObject::RegisterRowTable(void const* table, SharedRowSet::MakeItems make)
{
    mImpl->RegisterShared(table, make);
}

void ScriptObject::UnregisterItem(boost::intrusive_ptr<ScriptItem> const& item)
{
    mImpl->UnregisterItem(item);
}

void ScriptObject::UnregisterItem(kelcore::UTF16String const& name)
{
    mImpl->UnregisterItem(name);
}

}  // namespace KVR::Engine
