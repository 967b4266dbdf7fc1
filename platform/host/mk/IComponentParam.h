#pragma once

#include <cstdint>

#include "kelcore/UTF16String.h"
#include "kelcore/classref/Unknown.h"
#include "kelcore/utility/Guid.h"
#include "kelmediatypes/TickTime.h"
#include "mk/Refs.h"

namespace NF {
class KeyframeBase;
}

namespace MK {

// How near a time a keyframe counts as lying at it: script times reach the host in single
// precision, a few hundred ticks off the keyframe they name. One millisecond.
inline constexpr kelmediatypes::TickTime kMinKeyframeDistance {254016000};

class IComponentParam : public kelcore::classref::Unknown {
public:
    static inline kelcore::classref::InterfaceID const kInterfaceID
        = kelcore::utility::Guid::FromString("25157364-79C7-4C8E-A1DE-F43258FC30C9");

    virtual kelcore::UTF16String GetName() const = 0;
    // The parameter kind code of the component layer.
    virtual std::int32_t GetParamType() const = 0;
    // Sets the record's value (and its time) to the value at the time; the record's own type
    // (NF::KeyframeBase::GetType) says how the value is stored. A record of a type the
    // parameter cannot give is left as it is. The flags are reserved (0).
    virtual void GetValueAt(kelmediatypes::TickTime time, std::int32_t flags, NF::KeyframeBase& record) const = 0;
    // Whether the value is animated by keyframes.
    virtual bool IsTimeVarying() const = 0;
    // Whether a keyframe lies at the time, within kMinKeyframeDistance.
    virtual bool HasKeyframeAt(kelmediatypes::TickTime time) const = 0;
    // Sets found to the time of the keyframe nearest the time, no farther than distance; leaves it
    // as it is when there is none. found may be the variable time came from.
    virtual void FindKeyframeNear(
        kelmediatypes::TickTime time, kelmediatypes::TickTime distance, kelmediatypes::TickTime& found) const = 0;
    // Fills the record from the keyframe at exactly the time (its time, interpolation and value);
    // leaves it as it is when there is none there.
    virtual void GetKeyframe(kelmediatypes::TickTime time, NF::KeyframeBase& record) const = 0;

protected:
    ~IComponentParam() override = default;
};

}  // namespace MK
