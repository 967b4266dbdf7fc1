#pragma once

#include <cstdint>

#include <boost/intrusive_ptr.hpp>

#include "ScriptObject.h"
#include "VlCore/LiveObject.h"
#include "kelcore/UTF16String.h"

namespace KVR::Engine {

// The component through which registered script objects become globals of an engine: every
// child of the embedded script object is a global name.
class Global : public VlCore::LiveComponent {
public:
    Global();

    void RegisterScriptObject(kelcore::UTF16String const& name, boost::intrusive_ptr<ScriptObject> object);
    void UnregisterScriptObject(kelcore::UTF16String const& name);
    // "a.b.c": the global a, its child b, b's child c; null as soon as one part is missing.
    boost::intrusive_ptr<ScriptObject> GetScriptObject(kelcore::UTF16String const& dottedName) const;

    // A global yields the object registered under its name at the time of the read; an id this
    // component does not know is answered as success without a value.
    int get(VlCore::LiveObject const& object, std::int32_t id, VlCore::Variant& result, VlCore::Error* error) override;

protected:
    ~Global() override;

private:
    ScriptObject mGlobals;
};

}  // namespace KVR::Engine
