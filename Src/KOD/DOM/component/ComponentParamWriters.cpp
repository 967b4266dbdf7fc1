// Writing parameter values from text, by the parameter's kind.
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

#include "DOM/ScriptSeconds.h"
#include "DOM/component/ComponentObject.h"
#include "DOM/component/ParamKind.h"
#include "kelcore/classref/NullInterfaceException.h"
#include "kelcore/utility/StringConversion.h"
#include "kelcore/utility/Tokenizer.h"
#include "lt/ComponentParamTypes.h"
#include "mk/IComponent.h"
#include "mk/IComponentParam.h"
#include "mk/ISequence.h"

namespace KVR::DOM {
namespace {

using kelcore::UTF16String;
using kelmediatypes::TickTime;

constexpr std::size_t kColorParts = 4;
constexpr std::size_t kPointParts = 2;
UTF16String const kPartSeparator = u",";
UTF16String const kCheckedText = u"true";

// What a writer works on: the parameter, the component and the sequence it lives in.
struct Parameter {
    MK::ISequenceRef const& sequence;
    MK::IComponentRef const& component;
    MK::IComponentParamRef const& param;
};

// A number text, blanks around it allowed; none unless it is one finite number.
std::optional<double> Number(UTF16String const& text)
{
    double value = 0.0;
    if (!kelcore::utility::StringToNumber(text, value, kelcore::utility::kNumberParse_SkipBlanks)
        || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// The numbers of a text of exactly count parts separated by ","; none when a part is no number.
std::optional<std::vector<double>> Numbers(UTF16String const& text, std::size_t count)
{
    kelcore::utility::Tokenizer const parts(text, kPartSeparator, true);
    if (parts.Count() != count)
        return std::nullopt;
    std::vector<double> numbers;
    for (UTF16String const& part : parts.Tokens()) {
        std::optional<double> const number = Number(part);
        if (!number)
            return std::nullopt;
        numbers.push_back(*number);
    }
    return numbers;
}

// Truncated toward zero; none outside the signed 32-bit range.
std::optional<std::int32_t> Whole(double number)
{
    double const truncated = std::trunc(number);
    if (truncated < static_cast<double>(std::numeric_limits<std::int32_t>::min())
        || truncated > static_cast<double>(std::numeric_limits<std::int32_t>::max()))
        return std::nullopt;
    return static_cast<std::int32_t>(truncated);
}

// Rounded to single precision; none beyond its range.
std::optional<float> Narrowed(double number)
{
    float const narrowed = static_cast<float>(number);
    if (!std::isfinite(narrowed))
        return std::nullopt;
    return narrowed;
}

std::optional<std::int32_t> WholeText(UTF16String const& text)
{
    std::optional<double> const number = Number(text);
    return number ? Whole(*number) : std::nullopt;
}

std::optional<float> FloatText(UTF16String const& text)
{
    std::optional<double> const number = Number(text);
    return number ? Narrowed(*number) : std::nullopt;
}

// The parts of a colour or point text, each narrowed.
std::optional<std::vector<float>> FloatParts(UTF16String const& text, std::size_t count)
{
    std::optional<std::vector<double>> const numbers = Numbers(text, count);
    if (!numbers)
        return std::nullopt;
    std::vector<float> parts;
    for (double number : *numbers) {
        std::optional<float> const part = Narrowed(number);
        if (!part)
            return std::nullopt;
        parts.push_back(*part);
    }
    return parts;
}

template <class Wrapper>
auto Wrap(Parameter const& p)
{
    return Wrapper::Create(p.sequence, p.component, p.param);
}

// A kind whose value is one number: the wrapper's switch when asked, then its setter.
template <class Wrapper, class Value>
bool WriteScalar(Parameter const& p, TickTime t, std::optional<Value> const& value, bool setKeyframe)
{
    if (!value)
        return false;
    auto const wrapper = Wrap<Wrapper>(p);
    if (setKeyframe)
        wrapper->SetTimeVarying(true, t);
    wrapper->SetValue(t, *value);
    return true;
}

bool WriteSlider(Parameter const& p, TickTime t, UTF16String const& text, bool setKeyframe)
{
    return WriteScalar<LT::SliderComponentParam>(p, t, WholeText(text), setKeyframe);
}
bool WriteFloatSlider(Parameter const& p, TickTime t, UTF16String const& text, bool setKeyframe)
{
    return WriteScalar<LT::FloatSliderComponentParam>(p, t, FloatText(text), setKeyframe);
}
bool WriteAngle(Parameter const& p, TickTime t, UTF16String const& text, bool setKeyframe)
{
    return WriteScalar<LT::AngleComponentParam>(p, t, FloatText(text), setKeyframe);
}
// Only the exact text "true" checks the box; any other text clears it.
bool WriteCheckbox(Parameter const& p, TickTime t, UTF16String const& text, bool setKeyframe)
{
    return WriteScalar<LT::CheckboxComponentParam>(p, t, std::optional<bool>(text == kCheckedText), setKeyframe);
}
bool WriteColor(Parameter const& p, TickTime t, UTF16String const& text, bool setKeyframe)
{
    std::optional<std::vector<float>> const c = FloatParts(text, kColorParts);
    if (!c)
        return false;
    auto const wrapper = Wrap<LT::ColorComponentParam>(p);
    if (setKeyframe)
        wrapper->SetTimeVarying(true, t);
    wrapper->SetValue(t, (*c)[0], (*c)[1], (*c)[2], (*c)[3]);
    return true;
}
bool WritePoint(Parameter const& p, TickTime t, UTF16String const& text, bool setKeyframe)
{
    std::optional<std::vector<float>> const xy = FloatParts(text, kPointParts);
    if (!xy)
        return false;
    auto const wrapper = Wrap<LT::PointComponentParam>(p);
    if (setKeyframe)
        wrapper->SetTimeVarying(true, t);
    wrapper->SetValue(t, (*xy)[0], (*xy)[1]);
    return true;
}
bool WriteCombo(Parameter const& p, TickTime t, UTF16String const& text, bool setKeyframe)
{
    return WriteScalar<LT::ComboComponentParam>(p, t, WholeText(text), setKeyframe);
}
bool WriteDoubleSlider(Parameter const& p, TickTime t, UTF16String const& text, bool setKeyframe)
{
    return WriteScalar<LT::DoubleFloatSliderComponentParam>(p, t, Number(text), setKeyframe);
}
bool WriteTrackCombo(Parameter const& p, TickTime t, UTF16String const& text, bool setKeyframe)
{
    return WriteScalar<LT::TrackComboComponentParam>(p, t, WholeText(text), setKeyframe);
}
bool WriteTimecode(Parameter const& p, TickTime t, UTF16String const& text, bool setKeyframe)
{
    return WriteScalar<LT::TimecodeComponentParam>(p, t, WholeText(text), setKeyframe);
}

// The parameter kinds that take a value text; a writer says whether it wrote.
struct WriteRow {
    std::int32_t type;
    bool (*write)(Parameter const&, TickTime, UTF16String const&, bool);
};

WriteRow const kWriters[] = {
    {kParamKind_Slider, WriteSlider},
    {kParamKind_FloatSlider, WriteFloatSlider},
    {kParamKind_Angle, WriteAngle},
    {kParamKind_Checkbox, WriteCheckbox},
    {kParamKind_Color, WriteColor},
    {kParamKind_Point, WritePoint},
    {kParamKind_Combo, WriteCombo},
    {kParamKind_DoubleFloatSlider, WriteDoubleSlider},
    {kParamKind_TrackCombo, WriteTrackCombo},
    {kParamKind_Timecode, WriteTimecode},
    {kParamKind_CheckboxAlternate, WriteCheckbox},
};

WriteRow const* WriterOf(std::int32_t type)
{
    for (WriteRow const& row : kWriters)
        if (row.type == type)
            return &row;
    return nullptr;
}

}  // namespace

bool ComponentObject::SetParamValue(UTF16String const& name, double seconds, UTF16String const& value, bool setKeyframe)
{
    TickTime const time = TicksFromScriptSeconds(seconds);
    // No value lies before the start of the timeline: the host is not asked.
    if (time < kelmediatypes::kTime_Zero)
        return false;
    if (!mParentSequence)
        throw kelcore::classref::NullInterfaceException();
    MK::IComponentParamRef const param = GetParamByName(mComponent, name);
    if (!param)
        return false;
    WriteRow const* const row = WriterOf(param->GetParamType());
    return row && row->write(Parameter {mParentSequence, mComponent, param}, time, value, setKeyframe);
}

}  // namespace KVR::DOM
