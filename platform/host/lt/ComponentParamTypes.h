/*
 * Provides the concrete parameter wrappers that callers create. The scalar kinds come from two
 * macros over ComponentParam, which fixes the value type, the conversion and the keyframe type
 * code; they differ in whether the setter is the inherited one or goes straight to SetValueAt.
 * Colours and points are written out because their values hold several numbers. Constructors are
 * not public, so wrappers are obtained through Create and held by intrusive_ptr, which keeps the
 * reference count.
 */
#pragma once

#include <boost/intrusive_ptr.hpp>

#include "lt/ComponentParam.h"

namespace LT {

// The typed parameter wrappers, one per parameter kind. Create never gives an empty wrapper.
#define VN_LT_SCALAR_PARAM(Name, Type)                                                                                 \
    class Name : public ComponentParam<Type> {                                                                         \
    public:                                                                                                            \
        static boost::intrusive_ptr<Name> Create(                                                                      \
            MK::ISequenceRef const& sequence, MK::IComponentRef const& component, MK::IComponentParamRef const& param) \
        {                                                                                                              \
            return boost::intrusive_ptr<Name>(new Name(sequence, component, param));                                   \
        }                                                                                                              \
                                                                                                                       \
    private:                                                                                                           \
        using ComponentParam<Type>::ComponentParam;                                                                    \
    };

// These kinds declare no setter of their own and use ComponentParam's SetValue, whose definition
// comes from the scripting layer. Reading converts the model's double to the listed type: for an
// int kind 2.5 becomes 3 and NaN becomes 0, while for bool any number except 0.0 is true.
VN_LT_SCALAR_PARAM(AngleComponentParam, float)
VN_LT_SCALAR_PARAM(CheckboxComponentParam, bool)
VN_LT_SCALAR_PARAM(ComboComponentParam, int)
VN_LT_SCALAR_PARAM(DoubleFloatSliderComponentParam, double)
VN_LT_SCALAR_PARAM(TrackComboComponentParam, std::int32_t)

// A wrapper whose value setter is the host's own: one undoable step.
#define VN_LT_SCALAR_PARAM_OWN_SETTER(Name, Type)                                                                      \
    class Name : public ComponentParam<Type> {                                                                         \
    public:                                                                                                            \
        static boost::intrusive_ptr<Name> Create(                                                                      \
            MK::ISequenceRef const& sequence, MK::IComponentRef const& component, MK::IComponentParamRef const& param) \
        {                                                                                                              \
            return boost::intrusive_ptr<Name>(new Name(sequence, component, param));                                   \
        }                                                                                                              \
        void SetValue(kelmediatypes::TickTime time, Type value)                                                        \
        {                                                                                                              \
            SetValueAt("LT::" #Name "::SetValue", time, {static_cast<double>(value)});                                 \
        }                                                                                                              \
                                                                                                                       \
    private:                                                                                                           \
        using ComponentParam<Type>::ComponentParam;                                                                    \
    };

VN_LT_SCALAR_PARAM_OWN_SETTER(SliderComponentParam, int)
VN_LT_SCALAR_PARAM_OWN_SETTER(FloatSliderComponentParam, float)
VN_LT_SCALAR_PARAM_OWN_SETTER(TimecodeComponentParam, int)

#undef VN_LT_SCALAR_PARAM
#undef VN_LT_SCALAR_PARAM_OWN_SETTER

// A colour: four channels from 0 to 1 (red, green, blue, alpha), kept packed in 64 bits.
class ColorComponentParam : public ComponentParam<unsigned long long> {
public:
    // The new object goes straight into the intrusive_ptr, which takes the first counted
    // reference; the wrapper deletes itself through its count, so callers should not keep or
    // delete a raw pointer.
    static boost::intrusive_ptr<ColorComponentParam> Create(
        MK::ISequenceRef const& sequence, MK::IComponentRef const& component, MK::IComponentParamRef const& param)
    {
        return boost::intrusive_ptr<ColorComponentParam>(new ColorComponentParam(sequence, component, param));
    }
    // Hides the single-number GetValue of ComponentParam, which would give just the first channel.
    // The channels are separate numbers here; the 64-bit base type supplies the keyframe type
    // code.
    void GetValue(kelmediatypes::TickTime time, float& red, float& green, float& blue, float& alpha) const
    {
        host::model::ParameterValue value = ValueAt(time);
        // Guarantees four numbers before the indexing below. A parameter that is gone gives an
        // empty value and so 0 in all channels, alpha included; a stored value of 0.2, 0.4, 0.6
        // reads back with alpha 0.
        value.resize(4, 0.0);
        red = static_cast<float>(value[0]);
        green = static_cast<float>(value[1]);
        blue = static_cast<float>(value[2]);
        alpha = static_cast<float>(value[3]);
    }
    // The host's own setter: one undoable step.
    void SetValue(kelmediatypes::TickTime time, float red, float green, float blue, float alpha)
    {
        // The order red, green, blue, alpha must match the indexes GetValue reads. The channels
        // are widened to double and passed on without clamping, so keeping them within 0 to 1 is
        // left to the caller.
        SetValueAt("LT::ColorComponentParam::SetValue", time,
            {static_cast<double>(red), static_cast<double>(green), static_cast<double>(blue),
                static_cast<double>(alpha)});
    }

private:
    using ComponentParam<unsigned long long>::ComponentParam;
};

// A point of two coordinates.
class PointComponentParam : public ComponentParamBase {
public:
    // Works as the colour's Create does: the constructor is private, so this is the way for
    // outside code to get a point wrapper.
    static boost::intrusive_ptr<PointComponentParam> Create(
        MK::ISequenceRef const& sequence, MK::IComponentRef const& component, MK::IComponentParamRef const& param)
    {
        return boost::intrusive_ptr<PointComponentParam>(new PointComponentParam(sequence, component, param));
    }
    void GetValue(kelmediatypes::TickTime time, float& x, float& y) const
    {
        host::model::ParameterValue value = ValueAt(time);
        // Pads or cuts the value to two numbers, so a missing parameter reads as the point 0, 0
        // and a lone 0.5 as 0.5, 0.
        value.resize(2, 0.0);
        x = static_cast<float>(value[0]);
        y = static_cast<float>(value[1]);
    }
    // The host's own switch and setter: one undoable step each.
    void SetTimeVarying(bool timeVarying, kelmediatypes::TickTime time)
    {
        // The time matters in both directions of the switch, since it says which moment's value is
        // to be kept.
        SetTimeVaryingAt("LT::PointComponentParam::SetTimeVarying", timeVarying, time);
    }
    // Sets both coordinates together; to move only one, read the point first and pass the other
    // back unchanged.
    void SetValue(kelmediatypes::TickTime time, float x, float y)
    {
        SetValueAt("LT::PointComponentParam::SetValue", time, {static_cast<double>(x), static_cast<double>(y)});
    }

private:
    // There is no ComponentParam<T> here to derive the keyframe type code, so it is given
    // directly. Listed keyframes therefore carry the double code, although the accessors take and
    // return floats.
    PointComponentParam(
        MK::ISequenceRef const& sequence, MK::IComponentRef const& component, MK::IComponentParamRef const& param)
        : ComponentParamBase(sequence, component, param, NF::kKeyframeType_Double)
    {
    }
};

}  // namespace LT
