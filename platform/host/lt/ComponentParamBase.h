#pragma once

#include <cstdint>

#include "kelmediatypes/TickTime.h"
#include "kelcore/utility/RefCountedObject.h"
#include "lt/KeyframeList.h"
#include "mk/Refs.h"
#include "model/ProjectState.h"

namespace LT {

// What every typed parameter wrapper of the command layer does: it names one parameter of a
// component of a sequence, reads its value at a time and lists its keyframes. Wrappers are
// counted (boost::intrusive_ptr) and read the project at every call.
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

private:
    host::model::Parameter const* Find() const;

    MK::ISequenceRef mSequence;
    MK::IComponentRef mComponent;
    MK::IComponentParamRef mParam;
    std::int32_t const mKeyframeType;
};

}  // namespace LT
