#pragma once

#include <map>
#include <memory>
#include <string>

#include <boost/intrusive_ptr.hpp>

#include "ScriptItem.h"
#include "SharedRowSet.h"
#include "ValidateIn.h"
#include "ValidateOut.h"
#include "kelcore/UTF16String.h"
#include "kelcore/utility/RefCountedObject.h"

namespace KVR::Engine {

class ScriptObjectImpl;

// Base of every KOD class: a native, reference-counted object that publishes methods and
// read-only properties to scripts through its engine-side partner and keeps named children.
//
// Ownership: the object holds one reference to its partner and the partner points back without
// one; a parent holds its children, which point back without one. A destroyed object invalidates
// its partner, so a script still holding the partner can no longer use it. After
// GiveLifetimeManagementToVorlangObject the partner holds the object instead.
class ScriptObject : public kelcore::utility::RefCountedObject {
public:
    using Children = std::map<kelcore::UTF16String, boost::intrusive_ptr<ScriptObject>>;

    ScriptObject();
    ~ScriptObject() override;
    ScriptObject(ScriptObject const&) = delete;
    ScriptObject& operator=(ScriptObject const&) = delete;

    // The child becomes a read-only property of that name; a child registered before under the
    // name is invalidated and dropped.
    virtual void RegisterChildObject(kelcore::UTF16String const& name, boost::intrusive_ptr<ScriptObject> child);
    virtual void UnregisterChildObject(kelcore::UTF16String const& name);
    virtual boost::intrusive_ptr<ScriptObject> GetChildObject(kelcore::UTF16String const& name) const;
    virtual void UnregisterFromParent();
    virtual void Invalidate();
    virtual void GiveLifetimeManagementToVorlangObject();
    // Detaches one child: its parent becomes null and this object drops its reference.
    virtual void RemoveChild(Children::iterator position);
    // Why the object stands for nothing in the host, when a member made it so ("getNarrationTrack:
    // the sequence has no narration track"); empty otherwise. For the errors of its members.
    virtual std::string WhyEmpty() const { return {}; }

    void RegisterItem(boost::intrusive_ptr<ScriptItem> const& item);
    // Registers the rows of a table (its items made by make), shared with every object of the
    // class that registered the same tables in the same order.
    void RegisterRowTable(void const* table, SharedRowSet::MakeItems make);
    void UnregisterItem(boost::intrusive_ptr<ScriptItem> const& item);
    void UnregisterItem(kelcore::UTF16String const& name);

    // The partner, to hand to the engine (for example as a variant's live object).
    ScriptObjectImpl* GetLiveObj() const { return mImpl; }

    kelcore::UTF16String const& GetName() const { return mRelations ? mRelations->name : NoName(); }
    ScriptObject* GetParent() const { return mParent; }
    bool IsLifetimeGiven() const { return mLifetimeGiven; }

private:
    // The object's name under its parent and its own children.
    struct Relations {
        kelcore::UTF16String name;
        Children children;
    };

    static kelcore::UTF16String const& NoName();
    Relations& OwnRelations();

    // First: it fits in the room the base leaves at its end.
    bool mLifetimeGiven;
    // Made when the object becomes a child, or gets its first child: a project holds hundreds
    // of thousands of objects, and few of them are either.
    std::unique_ptr<Relations> mRelations;
    ScriptObject* mParent;
    ScriptObjectImpl* mImpl;
};

}  // namespace KVR::Engine
