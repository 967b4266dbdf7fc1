/*
 * Answers an engine's property reads with script objects registered by name. Registration, removal
 * and lookup all go to one embedded script object, and the component borrows that object's
 * property table, so an id passed to get is resolved through the same object's item map.
 */
#include "Global.h"

#include "ScriptItem.h"
#include "ScriptObjectImpl.h"

namespace KVR::Engine {

Global::Global()
{
    setPropertyManager(mGlobals.GetLiveObj()->getPropertyManager());
}

Global::~Global()
{
    // The table belongs to the embedded object's partner, which goes with the embedded object.
    setPropertyManager(nullptr);
}

void Global::RegisterScriptObject(kelcore::UTF16String const& name, boost::intrusive_ptr<ScriptObject> object)
{
    mGlobals.RegisterChildObject(name, std::move(object));
}

void Global::UnregisterScriptObject(kelcore::UTF16String const& name)
{
    mGlobals.UnregisterChildObject(name);
}

boost::intrusive_ptr<ScriptObject> Global::GetScriptObject(kelcore::UTF16String const& dottedName) const
{
    boost::intrusive_ptr<ScriptObject> found;
    std::size_t start = 0;
    while (true) {
        std::size_t const dot = dottedName.find(u'.', start);
        kelcore::UTF16String const part
            = dottedName.substr(start, dot == kelcore::UTF16String::npos ? dot : dot - start);
        // For "a.b" the first pass takes "a" from the globals and sets start to 2; the second
        // finds no dot and takes "b" from a's children.
        found = found ? found->GetChildObject(part) : mGlobals.GetChildObject(part);
        if (!found || dot == kelcore::UTF16String::npos)
            return found;
        start = dot + 1;
    }
}

int Global::get(VlCore::LiveObject const&, std::int32_t id, VlCore::Variant& result, VlCore::Error* error)
{
    if (ScriptItem const* const item = mGlobals.GetLiveObj()->GetItemMap().ItemFor(id)) {
        // An item whose child is gone leaves the result untouched.
        if (boost::intrusive_ptr<ScriptObject> const child = mGlobals.GetChildObject(item->Name()))
            result.setLiveObject(child->GetLiveObj(), 0);
    }
    return setError(0, id, error);
}

}  // namespace KVR::Engine
