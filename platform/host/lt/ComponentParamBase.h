#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "kelmediatypes/TickTime.h"
#include "kelcore/UTF16String.h"
#include "kelcore/utility/RefCountedObject.h"
#include "lt/KeyframeList.h"
#include "mk/IAction.h"
#include "mk/Refs.h"
#include "model/ProjectState.h"

namespace LT {

// What every typed parameter wrapper of the command layer does: it names one parameter of a
// component of a sequence, reads its value at a time and lists its keyframes. Wrappers are
// counted (boost::intrusive_ptr) and read the project at every call. A wrapper is made for one
// script-level edit, so the undoable edits made through one wrapper are one step of the history.
class ComponentParamBase : public kelcore::utility::RefCountedObject {
public:
    // Appends the keyframes from start to end (both included) in time order; records carry the
    // keyframe's time and the type code of the wrapper's value type.
    void GetKeyframes(kelmediatypes::TickTime start, kelmediatypes::TickTime end, KeyframeList& list) const;

protected:
    ComponentParamBase(MK::ISequenceRef const& sequence, MK::IComponentRef const& component,
        MK::IComponentParamRef const& param, std::int32_t keyframeType);
    ~ComponentParamBase() override;

    // The parameter's value at the time (numbers as the model keeps them); empty when the
    // parameter is gone.
    host::model::ParameterValue ValueAt(kelmediatypes::TickTime time) const;

    MK::IComponentParamRef const& Param() const { return mParam; }
    MK::IComponentRef const& Component() const { return mComponent; }
    MK::ISequenceRef const& Sequence() const { return mSequence; }

    // Runs the action as one step of the undo history (the wrapper's step, when it has one); the
    // id, the step's name and the parameter's name go to the host log. An action that changes nothing leaves no step; one that throws leaves nothing.
    void ExecuteAction(MK::IActionRef const& action, kelcore::UTF16String const& id, kelcore::UTF16String const& name);

    // The wrappers' own setters, each one step of the undo history (the call names it in the
    // host log): the value at the time, and the time-varying switch (see model/ParameterEdits.h).
    void SetValueAt(char const* call, kelmediatypes::TickTime time, host::model::ParameterValue value);
    void SetTimeVaryingAt(char const* call, bool timeVarying, kelmediatypes::TickTime time);

private:
    host::model::Parameter const* Find() const;
    // Runs change on the parameter as one undoable edit.
    void EditParameter(char const* call, std::function<bool(host::model::Parameter&)> const& change);

    MK::ISequenceRef mSequence;
    MK::IComponentRef mComponent;
    MK::IComponentParamRef mParam;
    std::int32_t const mKeyframeType;
    // Names the wrapper's undo step (HostModel::Edit); no two wrappers share it.
    std::string const mEditKey;
};

}  // namespace LT
