#pragma once
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>
#include "VlCore/Array.h"
#include "VlCore/LiveBase.h"
#include "VlCore/Variant.h"

namespace VlCore {

class LiveComponent;

// A native object that scripts use: reads, writes and calls reach get, put and call by member id.
// Rows of kind read-write that a subclass does not answer, and names a script stores on the
// object, are kept by the base as plain values.
class LiveObject : public LiveBase {
public:
    // className: a text that outlives the object (a literal).
    explicit LiveObject(char const* className = nullptr, bool generic = true);

    virtual int get(std::int32_t id, Variant& result, Error* error);
    virtual int put(std::int32_t id, Variant const& value, Error* error);
    virtual int call(std::int32_t id, Array const& arguments, Variant& result, Error* error);

    // Class objects: `new X(...)` clones the class object, then initializes the clone.
    // The base cannot be constructed and returns null.
    virtual LiveObject* clone();
    virtual int initialize(Array const& arguments, Error* error);
    // Calling a class object as a function (X(...)); the base refuses with kErrNotFound.
    virtual int callAsFunction(Array const& arguments, Variant& result, Error* error);

    // An object that answers names nobody registered (every name is a member) is reached
    // through a proxy; the base answers its rows and the names stored on it only.
    virtual bool acceptsEveryName() const { return false; }
    // Rows registered per object at run time, each announced to the observer of the property
    // manager: scripts see each row as a property of the object from its registration on.
    virtual bool publishesRegisteredRows() const { return false; }

    virtual String getClassName() const { return String(mClassName); }
    virtual String toString();

    // One native record per object; the object holds a reference to it.
    void setData(Root* data);
    Root* getData() const { return mExtras ? mExtras->data : nullptr; }

    // Components add members to this object (the engine's global object uses this).
    void addComponent(LiveComponent* component);  // takes a reference
    void removeComponent(LiveComponent* component);
    std::vector<LiveComponent*> const& getComponents() const { return mExtras ? mExtras->components : noComponents(); }

    // Values stored by scripts under names this object does not publish.
    bool getValue(std::int32_t id, Variant& value) const;
    void putValue(std::int32_t id, Variant const& value);
    void removeValue(std::int32_t id);
    // Creates a run-time property id for a name (0 success, 2 when it cannot).
    int createIDForName(String const& name, std::uint32_t flags, std::int32_t& id);
    void deleteID(std::int32_t id);
    LivePropertyManager const* getRuntimeProperties() const { return mExtras ? mExtras->ownProperties : nullptr; }
    int getIDForName(String const& name, std::int32_t& id) override;
    int getNameForID(std::int32_t id, String& name) override;
    std::uint32_t getFlagsForID(std::int32_t id) const override;

    // Script functions stored on this object under a name.
    bool canInvoke(String const& name);
    int invoke(String const& name, Array const& arguments, Variant& result, Error* error);

    // Registry of script classes by class name; the registry holds a reference to each.
    static LiveObject* getFactory(String const& className, std::uint32_t flags = 0x10000);
    static void addFactory(LiveObject* classObject, std::uint32_t flags = 0x10000);
    static void removeFactory(String const& className);
    static std::vector<LiveObject*> getFactories();
    // Whether the registry holds this object as its class's object (no lookup by name).
    bool isClassObject() const { return mClassObject; }

    // The engine's record of the object's script object in the first realm that made one: kept
    // here, so that making and collecting a script object needs no table. Engine only.
    struct ScriptLink {
        void* wrapper = nullptr;  // held weakly; the script object holds this object
        void* realm = nullptr;
        LiveObject* previous = nullptr;  // the engine's list of linked objects
        LiveObject* next = nullptr;
    };
    ScriptLink& scriptLink() { return mScriptLink; }

protected:
    ~LiveObject() override;

private:
    static std::vector<LiveComponent*> const& noComponents();

    // What few objects have, made on first use behind one pointer: a project holds hundreds of
    // thousands of objects, and most have no components, stored values or run-time ids.
    struct Extras {
        std::vector<LiveComponent*> components;
        std::unordered_map<std::int32_t, Variant> values;
        LivePropertyManager* ownProperties = nullptr;  // created on demand for run-time ids
        Root* data = nullptr;                          // setData's record
    };
    Extras& extras();

    bool mClassObject = false;  // first: it fits in the room the base leaves at its end
    char const* mClassName;     // a literal: made into text only when asked for
    std::unique_ptr<Extras> mExtras;
    ScriptLink mScriptLink;
};

// Adds members to a live object; the engine's global object uses components to supply globals.
class LiveComponent : public LiveBase {
public:
    LiveComponent() = default;

    virtual int get(LiveObject const& object, std::int32_t id, Variant& result, Error* error);
    virtual int put(LiveObject& object, std::int32_t id, Variant const& value, Error* error);
    virtual int call(LiveObject& object, std::int32_t id, Array const& arguments, Variant& result, Error* error);

protected:
    ~LiveComponent() override;
};

}  // namespace VlCore
