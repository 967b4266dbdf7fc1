#pragma once

#include "kelcore/classref/InterfaceRef.h"
#include "kelcore/classref/Unknown.h"
#include "kelcore/utility/Guid.h"
#include "kelmediatypes/TickTime.h"
#include "mk/IAction.h"

namespace NF {
class KeyframeBase;
}

namespace MK {

// The actions that edit one parameter, as its editor makes them; nothing is applied until an
// action is run. Records carry a value of their own type (NF::KeyframeBase::GetType); a record
// whose value is what the parameter gives at the record's time stands for that value exactly, so
// reading a value into a narrower record and writing it back changes nothing. A record of a type
// the parameter cannot hold makes an action that changes nothing.
class IComponentParamEditor : public kelcore::classref::Unknown {
public:
    static inline kelcore::classref::InterfaceID const kInterfaceID
        = kelcore::utility::Guid::FromString("8E27D4B1-3C6A-4F0E-9B58-16A0C2F7E94D");

    // Switching off drops the keyframes; switching on alone adds none (see the initial keyframe).
    virtual IActionRef CreateSetTimeVaryingAction(bool timeVarying) = 0;
    // The record's value as the static value. The flag is reserved (false).
    virtual IActionRef CreateSetStaticValueAction(NF::KeyframeBase const& record, bool flag) = 0;
    // The record as a keyframe at its time, replacing one at exactly that time.
    virtual IActionRef CreateAddKeyframeAction(NF::KeyframeBase const& record) = 0;
    virtual IActionRef CreateRemoveKeyframeAction(kelmediatypes::TickTime time) = 0;
    // The record as the first keyframe of a parameter that has none; nothing on one that has.
    virtual IActionRef CreateInitialKeyframeAction(NF::KeyframeBase const& record, bool flag) = 0;
    // Puts the parameter back exactly as it is now: static value and keyframes.
    virtual IActionRef CreateRestoreStateAction() = 0;

protected:
    ~IComponentParamEditor() override = default;
};

using IComponentParamEditorRef = kelcore::classref::InterfaceRef<IComponentParamEditor>;

}  // namespace MK
