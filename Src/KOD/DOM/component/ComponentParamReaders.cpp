// Reading parameter values as text, and their keyframe times, by the parameter's kind.
#include <cstdio>

#include "DOM/ScriptSeconds.h"
#include "DOM/component/ComponentObject.h"
#include "DOM/component/ParamKind.h"
#include "kelcore/utility/StringConversion.h"
#include "lt/ComponentParamTypes.h"
#include "mk/IComponent.h"
#include "mk/IComponentParam.h"
#include "mk/ISequence.h"
#include "nf/Keyframe.h"

namespace KVR::DOM {
namespace {

using kelcore::UTF16String;
using kelmediatypes::TickTime;

// 254016000000 as the nearest single-precision number: keyframe times go to scripts in single
// precision.
constexpr float kTicksPerSecondSingle = 254015995904.0f;

// What a reader works on: the parameter, the component and the sequence it lives in.
struct Parameter {
    // These are references, not owners: a Parameter is built for a single reader call and must not
    // be kept beyond it.
    MK::ISequenceRef const& sequence;
    MK::IComponentRef const& component;
    MK::IComponentParamRef const& param;
};

UTF16String IntegerText(std::int32_t value)
{
    char text[16];
    // The longest result, "-2147483648", takes 11 characters and the terminator, so 16 bytes hold
    // every value and length is the true text length.
    int const length = std::snprintf(text, sizeof text, "%i", value);
    return kelcore::utility::AsciiToUTF16(text, static_cast<std::size_t>(length));
}

// One form for every number: the shortest text that reads back as the same double, with "."
// whatever the locale, so a value read and written back is the value it was.
UTF16String NumberText(double value)
{
    return kelcore::utility::NumberToString(value);
}

UTF16String BoolText(bool value)
{
    return value ? u"true" : u"false";
}

UTF16String Joined(std::initializer_list<float> parts)
{
    UTF16String text;
    for (float part : parts) {
        // A part never yields empty text, so the text is empty only before the first part and no
        // comma leads. Each part is widened to double before it is formatted, so a
        // single-precision 0.1 appears as 0.10000000149011612, not as 0.1.
        if (!text.empty())
            text += u",";
        text += NumberText(static_cast<double>(part));
    }
    return text;
}

// The value at the time as the parameter itself reports it, in a record of T.
template <class T>
T RecordValue(Parameter const& p, TickTime time)
{
    // T has to be the type the parameter keeps its value in, as the record is filled by the
    // parameter without a wrapper in between. The time to read at travels as the argument; the
    // record's own time merely starts at zero.
    NF::Keyframe<T> record;
    record.mTime = kelmediatypes::kTime_Zero;
    p.param->GetValueAt(time, 0, record);
    return record.mValue;
}

template <class Wrapper>
auto WrapperValue(Parameter const& p, TickTime time)
{
    // The other route to a value: a typed wrapper made for this one read, which needs the sequence
    // and the component besides the parameter. RecordValue needs neither.
    return Wrapper::Create(p.sequence, p.component, p.param)->GetValue(time);
}

UTF16String ReadSlider(Parameter const& p, TickTime t)
{
    return IntegerText(WrapperValue<LT::SliderComponentParam>(p, t));
}
UTF16String ReadFloatSlider(Parameter const& p, TickTime t)
{
    return NumberText(WrapperValue<LT::FloatSliderComponentParam>(p, t));
}
UTF16String ReadAngle(Parameter const& p, TickTime t)
{
    return NumberText(RecordValue<float>(p, t));
}
UTF16String ReadCheckbox(Parameter const& p, TickTime t)
{
    return BoolText(RecordValue<bool>(p, t));
}
UTF16String ReadColor(Parameter const& p, TickTime t)
{
    float red = 0, green = 0, blue = 0, alpha = 0;
    // The order red, green, blue, alpha is the one WriteColor expects, so a text read here can be
    // written back.
    LT::ColorComponentParam::Create(p.sequence, p.component, p.param)->GetValue(t, red, green, blue, alpha);
    return Joined({red, green, blue, alpha});
}
UTF16String ReadPoint(Parameter const& p, TickTime t)
{
    float x = 0, y = 0;
    LT::PointComponentParam::Create(p.sequence, p.component, p.param)->GetValue(t, x, y);
    return Joined({x, y});
}
UTF16String ReadCombo(Parameter const& p, TickTime t)
{
    return IntegerText(RecordValue<int>(p, t));
}
UTF16String ReadDoubleSlider(Parameter const& p, TickTime t)
{
    return NumberText(RecordValue<double>(p, t));
}
UTF16String ReadTrackCombo(Parameter const& p, TickTime t)
{
    return IntegerText(WrapperValue<LT::TrackComboComponentParam>(p, t));
}
UTF16String ReadTimecode(Parameter const& p, TickTime t)
{
    return IntegerText(WrapperValue<LT::TimecodeComponentParam>(p, t));
}

template <class Wrapper>
void ListKeyframes(Parameter const& p, LT::KeyframeList& list)
{
    // The range runs from time zero to the largest time, so the list is not limited to the part of
    // the timeline a track item covers.
    Wrapper::Create(p.sequence, p.component, p.param)
        ->GetKeyframes(kelmediatypes::kTime_Zero, kelmediatypes::kTime_Max, list);
}

// The parameter kinds that have a text, with how their value and their keyframes are read.
struct KindRow {
    std::int32_t type;
    UTF16String (*read)(Parameter const&, TickTime);
    void (*listKeyframes)(Parameter const&, LT::KeyframeList&);
};

// These are the same kinds as in kWriters; a kind added to one table only could be read but not
// written, or the reverse. Both checkbox kinds share one reader and one wrapper. The pairing of
// type and wrapper matters, because the value and the keyframes of a row must come from the same
// kind of parameter.
KindRow const kKinds[] = {
    {kParamKind_Slider, ReadSlider, ListKeyframes<LT::SliderComponentParam>},
    {kParamKind_FloatSlider, ReadFloatSlider, ListKeyframes<LT::FloatSliderComponentParam>},
    {kParamKind_Angle, ReadAngle, ListKeyframes<LT::AngleComponentParam>},
    {kParamKind_Checkbox, ReadCheckbox, ListKeyframes<LT::CheckboxComponentParam>},
    {kParamKind_Color, ReadColor, ListKeyframes<LT::ColorComponentParam>},
    {kParamKind_Point, ReadPoint, ListKeyframes<LT::PointComponentParam>},
    {kParamKind_Combo, ReadCombo, ListKeyframes<LT::ComboComponentParam>},
    {kParamKind_DoubleFloatSlider, ReadDoubleSlider, ListKeyframes<LT::DoubleFloatSliderComponentParam>},
    {kParamKind_TrackCombo, ReadTrackCombo, ListKeyframes<LT::TrackComboComponentParam>},
    {kParamKind_Timecode, ReadTimecode, ListKeyframes<LT::TimecodeComponentParam>},
    {kParamKind_CheckboxAlternate, ReadCheckbox, ListKeyframes<LT::CheckboxComponentParam>},
};

// A null result means the kind has no text, which the callers turn into an empty text or an empty
// list rather than an exception.
KindRow const* RowOf(std::int32_t type)
{
    for (KindRow const& row : kKinds)
        if (row.type == type)
            return &row;
    return nullptr;
}

}  // namespace

UTF16String ComponentObject::GetParamValue(UTF16String const& name, double seconds) const
{
    return GetParamValueAt(name, TicksFromScriptSeconds(seconds));
}

UTF16String ComponentObject::GetParamValueAt(UTF16String const& name, TickTime time) const
{
    MK::IComponentParamRef const param = ParameterToRead(name);
    KindRow const* const row = RowOf(param->GetParamType());
    if (!row)
        return {};
    // The Parameter refers to two members and the local param, all of which outlive this call.
    return row->read(Parameter {mParentSequence, mComponent, param}, time);
}

std::vector<float> ComponentObject::GetParamKeyframes(UTF16String const& name) const
{
    std::vector<float> seconds;
    // Both numbers are single precision, so whole seconds survive: 254016000000 ticks round to
    // 254015995904, and dividing by the same constant gives exactly 1.0. Further out the steps
    // grow: from 2048 seconds on, neighbouring results lie 1/4096 second apart, so close keyframes
    // may get the same number. GetParamKeyframeTicks has the exact times.
    for (TickTime const time : GetParamKeyframeTicks(name))
        seconds.push_back(static_cast<float>(time.GetTicks()) / kTicksPerSecondSingle);
    return seconds;
}

std::vector<TickTime> ComponentObject::GetParamKeyframeTicks(UTF16String const& name) const
{
    // A missing sequence or an unknown name throws here, so an empty result means either a kind
    // without a row or a parameter without keyframes.
    MK::IComponentParamRef const param = ParameterToRead(name);
    KindRow const* const row = RowOf(param->GetParamType());
    std::vector<TickTime> times;
    if (!row)
        return times;
    LT::KeyframeList list;
    row->listKeyframes(Parameter {mParentSequence, mComponent, param}, list);
    times.reserve(list.size());
    // Only the times are copied out, in list order, so the result does not depend on the list or
    // its keyframes once this returns.
    for (LT::KeyframeListEntry const& entry : list)
        times.push_back(entry.mKeyframe->mTime);
    return times;
}

}  // namespace KVR::DOM
