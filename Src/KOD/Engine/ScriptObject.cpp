#include "ScriptObject.h"

#include <utility>

#include "ScriptObjectImpl.h"

namespace KVR::Engine {

ScriptObject::ScriptObject() : mLifetimeGiven(false), mParent(nullptr), mImpl(new ScriptObjectImpl(this)) {}

ScriptObject::~ScriptObject()
{
    // Children are detached, not invalidated: one that dies invalidates its own partner.
    while (mRelations && !mRelations->children.empty())
        RemoveChild(mRelations->children.begin());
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
    Children& children = OwnRelations().children;
    auto const existing = children.find(name);
    if (existing == children.end() || existing->second != child)
        UnregisterChildObject(name);
    child->mParent = this;
    child->OwnRelations().name = name;
    children[name] = child;
    RegisterItem(ScriptItem::ConstructObjectProperty(
        name, &ValidateOut<boost::intrusive_ptr<ScriptObject>>, &ScriptObject::GetChildObject, this));
}

void ScriptObject::UnregisterChildObject(kelcore::UTF16String const& name)
{
    if (mRelations) {
        auto const position = mRelations->children.find(name);
        if (position != mRelations->children.end()) {
            position->second->Invalidate();
            RemoveChild(position);
        }
    }
    mImpl->UnregisterItem(name);
}

boost::intrusive_ptr<ScriptObject> ScriptObject::GetChildObject(kelcore::UTF16String const& name) const
{
    if (!mRelations)
        return nullptr;
    auto const position = mRelations->children.find(name);
    return position == mRelations->children.end() ? nullptr : position->second;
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
    if (!mRelations || position == mRelations->children.end())
        return;
    boost::intrusive_ptr<ScriptObject> const child = std::move(position->second);
    child->mParent = nullptr;
    mRelations->children.erase(position);
}

kelcore::UTF16String const& ScriptObject::NoName()
{
    static kelcore::UTF16String const none;
    return none;
}

ScriptObject::Relations& ScriptObject::OwnRelations()
{
    if (!mRelations)
        mRelations = std::make_unique<Relations>();
    return *mRelations;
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
