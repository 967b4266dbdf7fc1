#pragma once

#include <cmath>
#include <limits>

#include <boost/intrusive_ptr.hpp>

#include "kelcore/UTF16String.h"
#include "lt/ComponentParamBase.h"
#include "mk/IAction.h"
#include "nf/KeyframeBase.h"

namespace LT {

// The ids of the parameter edits' undo steps.
extern kelcore::UTF16String const kAction_SetComponentParamValue;
extern kelcore::UTF16String const kAction_SetComponentParamTimeVarying;

template <class T>
struct KeyframeTypeOf;
template <>
struct KeyframeTypeOf<int> {
    static constexpr std::int32_t kCode = NF::kKeyframeType_Int;
};
template <>
struct KeyframeTypeOf<unsigned int> {
    static constexpr std::int32_t kCode = NF::kKeyframeType_UInt;
};
template <>
struct KeyframeTypeOf<unsigned long long> {
    static constexpr std::int32_t kCode = NF::kKeyframeType_UInt64;
};
template <>
struct KeyframeTypeOf<float> {
    static constexpr std::int32_t kCode = NF::kKeyframeType_Float;
};
template <>
struct KeyframeTypeOf<double> {
    static constexpr std::int32_t kCode = NF::kKeyframeType_Double;
};
template <>
struct KeyframeTypeOf<bool> {
    static constexpr std::int32_t kCode = NF::kKeyframeType_Bool;
};

// A parameter whose value is one T.
template <class T>
class ComponentParam : public ComponentParamBase {
public:
    // The value at the time; 0 (false) for a parameter that is gone.
    T GetValue(kelmediatypes::TickTime time) const
    {
        host::model::ParameterValue const value = ValueAt(time);
        return Convert(value.empty() ? 0.0 : value.front());
    }

    // The undoable edits. The scripting layer defines them (for bool, int, unsigned int, float
    // and double; the time-varying switch also for unsigned long long).
    // Switches between a static value and keyframes, keeping the value at the time.
    void SetTimeVarying(bool timeVarying, kelmediatypes::TickTime const& time);
    // Sets the value at the time: a keyframe on a time-varying parameter, else the plain value.
    void SetValue(kelmediatypes::TickTime const& time, T value);
    // The action SetValue runs; nothing is applied yet.
    MK::IActionRef CreateSetValueAction(kelmediatypes::TickTime const& time, T value);

protected:
    ComponentParam(
        MK::ISequenceRef const& sequence, MK::IComponentRef const& component, MK::IComponentParamRef const& param)
        : ComponentParamBase(sequence, component, param, KeyframeTypeOf<T>::kCode)
    {
    }

private:
    static T Convert(double number)
    {
        if constexpr (std::is_same_v<T, bool>) {
            return number != 0.0;
        } else if constexpr (std::is_floating_point_v<T>) {
            return static_cast<T>(number);
        } else {
            if (!(number == number))
                return 0;
            double const rounded = std::round(number);
            if (rounded <= static_cast<double>(std::numeric_limits<T>::min()))
                return std::numeric_limits<T>::min();
            if (rounded >= static_cast<double>(std::numeric_limits<T>::max()))
                return std::numeric_limits<T>::max();
            return static_cast<T>(rounded);
        }
    }
};

}  // namespace LT
