/*
 * Converts between the model's list of numbers and the single typed value of a keyframe record.
 * The record's type picks the conversion, and the parameter kind matters just for 64-bit records,
 * which hold either a packed colour or a plain whole number. FillRecord writes, ValueOfRecord
 * reads back, and AsRecordWouldHold gives the result of that round trip without a record. The
 * three switches must therefore cover the same types with the same rounding. Interpolation is
 * carried apart from the value, in two words of the record.
 */
#include "mk/views/ParamRecords.h"

#include <cmath>
#include <limits>

#include "mk/KeyframeUtils.h"
#include "model/ParameterTypes.h"
#include "nf/Keyframe.h"

namespace host::views {
namespace {

constexpr std::size_t kColourChannels = 4;
// The largest number 16 bits can hold, so a channel of 1.0 becomes 65535 and one of 0.5 becomes
// 32768 (32767.5 rounded away from zero).
constexpr double kChannelSteps = 65535.0;
constexpr unsigned kChannelBits = 16;
constexpr std::uint64_t kChannelMask = 0xFFFF;

// A number of the model as a whole number of type T: rounded, and held at T's limits.
template <class T>
T Whole(double value)
{
    // Tested first because NaN fails both limit checks below and would reach the cast, whose
    // result is then undefined.
    if (!(value == value))
        return 0;  // NaN
    double const rounded = std::round(value);
    // For the unsigned types the lower limit is 0, so -3.0 becomes 0 and does not wrap to a huge
    // number.
    if (rounded <= static_cast<double>(std::numeric_limits<T>::min()))
        return std::numeric_limits<T>::min();
    // Equality counts as over the limit: the largest 64-bit unsigned number turns into 2^64 as a
    // double, one more than the type can hold, so that value must not reach the cast.
    if (rounded >= static_cast<double>(std::numeric_limits<T>::max()))
        return std::numeric_limits<T>::max();
    return static_cast<T>(rounded);
}

// A colour of four channels from 0 to 1, packed as 16 bits each: red in the highest bits.
std::uint64_t PackedColour(model::ParameterValue const& value)
{
    std::uint64_t packed = 0;
    for (std::size_t i = 0; i < kColourChannels; ++i) {
        // Missing channels count as 0 and those past the fourth are ignored: {1.0, 0.5} packs as
        // FFFF 8000 0000 0000 in hexadecimal.
        double const channel = i < value.size() ? value[i] : 0.0;
        double const clamped = channel < 0.0 ? 0.0 : (channel > 1.0 ? 1.0 : channel);
        packed = (packed << kChannelBits) | static_cast<std::uint64_t>(std::lround(clamped * kChannelSteps));
    }
    return packed;
}

model::ParameterValue UnpackedColour(std::uint64_t packed)
{
    model::ParameterValue value(kColourChannels);
    // The last channel sits in the lowest bits, so channels are taken off from the end. Testing
    // before the decrement lets index 0 have its turn and then stops the unsigned counter.
    for (std::size_t i = kColourChannels; i-- > 0;) {
        value[i] = static_cast<double>(packed & kChannelMask) / kChannelSteps;
        packed >>= kChannelBits;
    }
    return value;
}

// The cast is unchecked: T must match what the record's GetType reports, which is why the calls
// sit inside the case for that type.
template <class T>
T& ValueIn(NF::KeyframeBase& record)
{
    return static_cast<NF::Keyframe<T>&>(record).mValue;
}
template <class T>
T const& ValueIn(NF::KeyframeBase const& record)
{
    return static_cast<NF::Keyframe<T> const&>(record).mValue;
}

}  // namespace

bool FillRecord(std::int32_t kind, model::ParameterValue const& value, NF::KeyframeBase& record)
{
    // An empty value is stored as 0, and apart from colours just the first number of the list is
    // used.
    double const first = value.empty() ? 0.0 : value.front();
    switch (record.GetType()) {
    case NF::kKeyframeType_Int:
        ValueIn<int>(record) = Whole<int>(first);
        return true;
    case NF::kKeyframeType_UInt:
        ValueIn<unsigned int>(record) = Whole<unsigned int>(first);
        return true;
    case NF::kKeyframeType_UInt64:
        ValueIn<unsigned long long>(record)
            = kind == model::kParamColor ? PackedColour(value) : Whole<unsigned long long>(first);
        return true;
    case NF::kKeyframeType_Float:
        ValueIn<float>(record) = static_cast<float>(first);
        return true;
    case NF::kKeyframeType_Double:
        ValueIn<double>(record) = first;
        return true;
    case NF::kKeyframeType_Bool:
        ValueIn<bool>(record) = first != 0.0;
        return true;
    default:
        return false;
    }
}

std::optional<model::ParameterValue> ValueOfRecord(std::int32_t kind, NF::KeyframeBase const& record)
{
    switch (record.GetType()) {
    case NF::kKeyframeType_Int:
        return model::ParameterValue {static_cast<double>(ValueIn<int>(record))};
    case NF::kKeyframeType_UInt:
        return model::ParameterValue {static_cast<double>(ValueIn<unsigned int>(record))};
    case NF::kKeyframeType_UInt64: {
        unsigned long long const packed = ValueIn<unsigned long long>(record);
        if (kind == model::kParamColor)
            return UnpackedColour(packed);
        return model::ParameterValue {static_cast<double>(packed)};
    }
    case NF::kKeyframeType_Float:
        return model::ParameterValue {static_cast<double>(ValueIn<float>(record))};
    case NF::kKeyframeType_Double:
        return model::ParameterValue {ValueIn<double>(record)};
    case NF::kKeyframeType_Bool:
        return model::ParameterValue {ValueIn<bool>(record) ? 1.0 : 0.0};
    default:
        return std::nullopt;
    }
}

// Must give what FillRecord followed by ValueOfRecord would: 2.6 comes back as 3.0 from an Int
// record and 7.0 as 1.0 from a Bool record. A change to either conversion has to be made here too.
std::optional<model::ParameterValue> AsRecordWouldHold(
    std::int32_t kind, std::int32_t recordType, model::ParameterValue const& value)
{
    double const first = value.empty() ? 0.0 : value.front();
    switch (recordType) {
    case NF::kKeyframeType_Int:
        return model::ParameterValue {static_cast<double>(Whole<int>(first))};
    case NF::kKeyframeType_UInt:
        return model::ParameterValue {static_cast<double>(Whole<unsigned int>(first))};
    case NF::kKeyframeType_UInt64:
        if (kind == model::kParamColor)
            return UnpackedColour(PackedColour(value));
        return model::ParameterValue {static_cast<double>(Whole<unsigned long long>(first))};
    case NF::kKeyframeType_Float:
        return model::ParameterValue {static_cast<double>(static_cast<float>(first))};
    case NF::kKeyframeType_Double:
        return model::ParameterValue {first};
    case NF::kKeyframeType_Bool:
        return model::ParameterValue {first != 0.0 ? 1.0 : 0.0};
    default:
        return std::nullopt;
    }
}

model::Interpolation InterpolationOfRecord(NF::KeyframeBase const& record)
{
    // A word other than Hold reads as linear, so an interpolation the model has no name for is not
    // kept.
    return record.mInterpWord1 == MK::kKeyframeInterpolation_Hold ? model::Interpolation::kHold
                                                                  : model::Interpolation::kLinear;
}

void SetRecordInterpolation(NF::KeyframeBase& record, model::Interpolation interpolation)
{
    record.mInterpWord1 = interpolation == model::Interpolation::kHold ? MK::kKeyframeInterpolation_Hold
                                                                       : MK::kKeyframeInterpolation_Linear;
    record.mInterpWord2 = 0;
}

}  // namespace host::views
