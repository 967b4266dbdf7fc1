#pragma once

#include <cstdint>

#include "kelcore/utility/Guid.h"
#include "kelmediatypes/TickTime.h"

namespace NF {

// Type codes of keyframe records: the value type they carry.
enum KeyframeType : std::int32_t {
    kKeyframeType_Int = 5,
    kKeyframeType_UInt = 6,
    kKeyframeType_UInt64 = 8,
    kKeyframeType_Float = 9,
    kKeyframeType_Double = 10,
    kKeyframeType_Bool = 12
};

// One keyframe of a parameter: its time and the interpolation settings that only the parameter
// foundation interprets. The value lives in the derived record of its type.
class KeyframeBase {
public:
    virtual ~KeyframeBase() = default;
    virtual bool Compare(KeyframeBase const& other) const = 0;
    virtual kelcore::utility::Guid HashKeyFrame() const = 0;
    virtual std::int32_t GetType() const = 0;

    kelmediatypes::TickTime mTime;
    std::uint32_t mInterpWord1 = 0;
    std::uint32_t mInterpWord2 = 0;
    double mInterpValue1 = 0.0;
    double mInterpValue2 = 0.0;
    double mInterpValue3 = 0.0;
    double mInterpValue4 = 0.0;

protected:
    KeyframeBase() = default;
    KeyframeBase(KeyframeBase const&) = default;
    KeyframeBase& operator=(KeyframeBase const&) = default;
};

}  // namespace NF
