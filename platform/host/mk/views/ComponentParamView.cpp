#include <cmath>
#include <cstdint>
#include <limits>

#include "mk/IComponentParam.h"
#include "mk/views/ModelView.h"
#include "mk/views/Views.h"
#include "model/ParameterTypes.h"
#include "nf/Keyframe.h"

namespace host::views {
namespace {

// A number of the model as a whole number of type T: rounded, and held at T's limits.
template <class T>
T Whole(double value)
{
    if (!(value == value))
        return 0;  // NaN
    double const rounded = std::round(value);
    if (rounded <= static_cast<double>(std::numeric_limits<T>::min()))
        return std::numeric_limits<T>::min();
    if (rounded >= static_cast<double>(std::numeric_limits<T>::max()))
        return std::numeric_limits<T>::max();
    return static_cast<T>(rounded);
}

// A colour of four channels from 0 to 1, packed as 16 bits each: red in the highest bits.
std::uint64_t PackedColour(model::ParameterValue const& value)
{
    std::uint64_t packed = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        double const channel = i < value.size() ? value[i] : 0.0;
        double const clamped = channel < 0.0 ? 0.0 : (channel > 1.0 ? 1.0 : channel);
        packed = (packed << 16) | static_cast<std::uint64_t>(std::lround(clamped * 65535.0));
    }
    return packed;
}

// One parameter of a component (the index is its position).
class ComponentParamView : public CountedView<MK::IComponentParam> {
public:
    using CountedView::CountedView;

    kelcore::UTF16String GetName() const override
    {
        model::Parameter const* const parameter = Find();
        return parameter ? parameter->name : kelcore::UTF16String();
    }
    std::int32_t GetParamType() const override
    {
        model::Parameter const* const parameter = Find();
        return parameter ? parameter->type : model::kParamNone;
    }
    void GetValueAt(kelmediatypes::TickTime time, std::int32_t, NF::KeyframeBase& record) const override
    {
        model::Parameter const* const parameter = Find();
        if (!parameter)
            return;
        model::ParameterValue const value = model::ValueAt(*parameter, time.GetTicks());
        double const first = value.empty() ? 0.0 : value.front();
        switch (record.GetType()) {
        case NF::kKeyframeType_Int:
            static_cast<NF::Keyframe<int>&>(record).mValue = Whole<int>(first);
            break;
        case NF::kKeyframeType_UInt:
            static_cast<NF::Keyframe<unsigned int>&>(record).mValue = Whole<unsigned int>(first);
            break;
        case NF::kKeyframeType_UInt64:
            static_cast<NF::Keyframe<unsigned long long>&>(record).mValue
                = parameter->type == model::kParamColor ? PackedColour(value) : Whole<unsigned long long>(first);
            break;
        case NF::kKeyframeType_Float:
            static_cast<NF::Keyframe<float>&>(record).mValue = static_cast<float>(first);
            break;
        case NF::kKeyframeType_Double:
            static_cast<NF::Keyframe<double>&>(record).mValue = first;
            break;
        case NF::kKeyframeType_Bool:
            static_cast<NF::Keyframe<bool>&>(record).mValue = first != 0.0;
            break;
        default:
            return;
        }
        record.mTime = time;
    }

private:
    model::Parameter const* Find() const
    {
        model::Component const* const component = Model().FindComponent(Entry());
        return component && Index() < component->params.size() ? &component->params[Index()] : nullptr;
    }
};

}  // namespace

MK::IComponentParamRef ViewOfComponentParam(EntryId component, std::size_t index)
{
    return MK::IComponentParamRef(new ComponentParamView(component, index));
}

}  // namespace host::views
