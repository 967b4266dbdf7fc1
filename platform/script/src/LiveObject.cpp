/*
 * Implements live objects, whose properties are found in two steps: a name gives an id, and the id
 * gives flags or a stored value. Names are looked up in the LiveBase table first and then in the
 * object's run-time table. Values, components, data and run-time names sit in an Extras block made
 * when first needed. The object holds a counted reference to its data and components, and the
 * registry of class objects holds one to each entry.
 */
#include "VlCore/LiveObject.h"
#include "Bridge.h"
#include "VlCore/LivePropertyManager.h"
#include <map>

namespace VlCore {

namespace {

std::map<std::u16string, LiveObject*>& factories()
{
    static std::map<std::u16string, LiveObject*> registry;
    return registry;
}

}  // namespace

LiveObject::LiveObject(char const* className, bool) : mClassName(className ? className : "Object") {}

LiveObject::~LiveObject()
{
    setData(nullptr);
    for (auto* component : getComponents())
        component->release();
    // ownProperties is a raw pointer allocated in createIDForName, so it is deleted by hand.
    if (mExtras)
        delete mExtras->ownProperties;
}

LiveObject::Extras& LiveObject::extras()
{
    if (!mExtras)
        mExtras = std::make_unique<Extras>();
    return *mExtras;
}

std::vector<LiveComponent*> const& LiveObject::noComponents()
{
    // One shared empty list, so a reference can be given out without making an Extras block.
    static std::vector<LiveComponent*> const none;
    return none;
}

int LiveObject::get(std::int32_t id, Variant& result, Error* error)
{
    Variant value;
    // When no value is stored, result keeps what the caller passed in and the same code 0 is
    // reported.
    if (getValue(id, value))
        result = value;
    return setError(0, id, error);
}

int LiveObject::put(std::int32_t id, Variant const& value, Error* error)
{
    // Methods are closed to assignment just like read-only properties. putValue makes no such
    // check, so calling it directly can still store a value under these ids.
    std::uint32_t kind = getFlagsForID(id) & kLiveKindMask;
    if (kind == kLiveReadOnly || kind == kLiveMethod)
        return setError(kErrReadOnly, id, error);
    putValue(id, value);
    return setError(0, id, error);
}

int LiveObject::call(std::int32_t id, Array const&, Variant&, Error* error)
{
    return setError(kErrNotFound, id, error);
}

LiveObject* LiveObject::clone()
{
    return nullptr;
}

int LiveObject::initialize(Array const&, Error*)
{
    return 0;
}

int LiveObject::callAsFunction(Array const&, Variant&, Error* error)
{
    return setError(kErrNotFound, 0, error);
}

String LiveObject::toString()
{
    return String("[object ") + getClassName() + String("]");
}

void LiveObject::setData(Root* data)
{
    // Clearing an object that has no Extras must not create the block just to hold null.
    if (!data && !mExtras)
        return;
    Root*& held = extras().data;
    // The new data gets its reference before the old one is released, so setting the same object
    // again cannot delete it in between.
    if (data)
        data->addRef();
    if (held)
        held->release();
    held = data;
}

void LiveObject::addComponent(LiveComponent* component)
{
    if (!component)
        return;
    // Each add takes a reference, repeats included; removeComponent drops the first match and one
    // reference with it.
    component->addRef();
    extras().components.push_back(component);
}

void LiveObject::removeComponent(LiveComponent* component)
{
    if (!mExtras)
        return;
    std::vector<LiveComponent*>& components = mExtras->components;
    for (auto it = components.begin(); it != components.end(); ++it) {
        if (*it == component) {
            // Taken off the list first, since the release may delete the component.
            components.erase(it);
            component->release();
            return;
        }
    }
}

bool LiveObject::getValue(std::int32_t id, Variant& value) const
{
    if (!mExtras)
        return false;
    auto it = mExtras->values.find(id);
    if (it == mExtras->values.end())
        return false;
    value = it->second;
    return true;
}

void LiveObject::putValue(std::int32_t id, Variant const& value)
{
    extras().values[id] = value;
}

void LiveObject::removeValue(std::int32_t id)
{
    if (mExtras)
        mExtras->values.erase(id);
}

int LiveObject::createIDForName(String const& name, std::uint32_t flags, std::int32_t& id)
{
    Extras& own = extras();
    // Run-time names go into a table of this object's own, so the LiveBase table is not changed by
    // them.
    if (!own.ownProperties)
        own.ownProperties = new LivePropertyManager();
    return own.ownProperties->createIDForName(name, flags, id);
}

void LiveObject::deleteID(std::int32_t id)
{
    // For an id from the LiveBase table this clears the stored value alone; the row itself stays.
    removeValue(id);
    if (mExtras && mExtras->ownProperties)
        mExtras->ownProperties->deleteID(id);
}

int LiveObject::getIDForName(String const& name, std::int32_t& id)
{
    if (LiveBase::getIDForName(name, id) == 0)
        return 0;
    LivePropertyManager const* const runtime = getRuntimeProperties();
    return runtime ? runtime->getIDForName(name, id) : 2;
}

int LiveObject::getNameForID(std::int32_t id, String& name)
{
    if (LiveBase::getNameForID(id, name) == 0)
        return 0;
    LivePropertyManager const* const runtime = getRuntimeProperties();
    return runtime ? runtime->getNameForID(id, name) : 2;
}

std::uint32_t LiveObject::getFlagsForID(std::int32_t id) const
{
    // Zero flags count as no answer, so a row with flags 0 in the first table also falls through
    // to the run-time table.
    if (std::uint32_t flags = LiveBase::getFlagsForID(id))
        return flags;
    LivePropertyManager const* const runtime = getRuntimeProperties();
    auto const* entry = runtime ? runtime->findByID(id) : nullptr;
    return entry ? entry->flags : 0;
}

bool LiveObject::canInvoke(String const& name)
{
    std::int32_t id = 0;
    Variant value;
    return getIDForName(name, id) == 0 && getValue(id, value) && value.isFunction();
}

int LiveObject::invoke(String const& name, Array const& arguments, Variant& result, Error* error)
{
    std::int32_t id = 0;
    Variant function;
    // Repeats the tests of canInvoke, in an order where each step fills the input of the next.
    // Only a function stored as a value can run here; call is not tried.
    if (getIDForName(name, id) != 0 || !getValue(id, function) || !function.isFunction()) {
        if (error)
            error->push(24);
        return 24;
    }
    return detail::invokeScriptFunction(this, function, arguments, result, error);
}

LiveObject* LiveObject::getFactory(String const& className, std::uint32_t)
{
    auto it = factories().find(className.str());
    // The pointer is lent: the registry keeps its reference and the caller gains none.
    return it == factories().end() ? nullptr : it->second;
}

void LiveObject::addFactory(LiveObject* classObject, std::uint32_t)
{
    if (!classObject)
        return;
    // Referenced before the old holder is released, so registering the same class object again
    // keeps it alive. mClassObject is set last for the same reason, because the old and new object
    // may be one.
    classObject->addRef();
    auto& slot = factories()[classObject->getClassName().str()];
    if (slot) {
        slot->mClassObject = false;
        slot->release();
    }
    slot = classObject;
    classObject->mClassObject = true;
}

void LiveObject::removeFactory(String const& className)
{
    auto it = factories().find(className.str());
    if (it == factories().end())
        return;
    LiveObject* classObject = it->second;
    // The map entry goes before the release, which may delete the class object.
    factories().erase(it);
    classObject->mClassObject = false;
    classObject->release();
}

std::vector<LiveObject*> LiveObject::getFactories()
{
    std::vector<LiveObject*> out;
    // Map order makes the list sorted by class name; the pointers carry no added references.
    for (auto const& entry : factories())
        out.push_back(entry.second);
    return out;
}

LiveComponent::~LiveComponent() = default;

int LiveComponent::get(LiveObject const&, std::int32_t id, Variant&, Error* error)
{
    // The base component has no properties or methods to offer, so get, put and call report
    // kErrNotFound for the id.
    return setError(kErrNotFound, id, error);
}

int LiveComponent::put(LiveObject&, std::int32_t id, Variant const&, Error* error)
{
    return setError(kErrNotFound, id, error);
}

int LiveComponent::call(LiveObject&, std::int32_t id, Array const&, Variant&, Error* error)
{
    return setError(kErrNotFound, id, error);
}

}  // namespace VlCore
