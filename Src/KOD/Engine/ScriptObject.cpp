#include "ScriptObject.h"

#include <utility>

#include "ScriptObjectImpl.h"

namespace KVR::Engine {

ScriptObject::ScriptObject() : mParent(nullptr), mImpl(new ScriptObjectImpl(this)), mLifetimeGiven(false) {}

ScriptObject::~ScriptObject()
{
    // Children are detached, not invalidated: one that dies invalidates its own partner.
    while (mChildren && !mChildren->empty())
        RemoveChild(mChildren->begin());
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
    Children& children = OwnChildren();
    auto const existing = children.find(name);
    if (existing == children.end() || existing->second != child)
        UnregisterChildObject(name);
    child->mParent = this;
    child->mName = std::make_unique<kelcore::UTF16String>(name);
    children[name] = child;
    RegisterItem(ScriptItem::ConstructObjectProperty(
        name, &ValidateOut<boost::intrusive_ptr<ScriptObject>>, &ScriptObject::GetChildObject, this));
}

void ScriptObject::UnregisterChildObject(kelcore::UTF16String const& name)
{
    if (mChildren) {
        auto const position = mChildren->find(name);
        if (position != mChildren->end()) {
            position->second->Invalidate();
            RemoveChild(position);
        }
    }
    mImpl->UnregisterItem(name);
}

boost::intrusive_ptr<ScriptObject> ScriptObject::GetChildObject(kelcore::UTF16String const& name) const
{
    if (!mChildren)
        return nullptr;
    auto const position = mChildren->find(name);
    return position == mChildren->end() ? nullptr : position->second;
}

void ScriptObject::UnregisterFromParent()
{
    // This call may drop the parent's last reference to this object.
    if (mParent)
        mParent->UnregisterChildObject(kelcore::UTF16String(GetName()));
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
    if (!mChildren || position == mChildren->end())
        return;
    boost::intrusive_ptr<ScriptObject> const child = std::move(position->second);
    child->mParent = nullptr;
    mChildren->erase(position);
}

kelcore::UTF16String const& ScriptObject::NoName()
{
    static kelcore::UTF16String const none;
    return none;
}

ScriptObject::Children& ScriptObject::OwnChildren()
{
    if (!mChildren)
        mChildren = std::make_unique<Children>();
    return *mChildren;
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
