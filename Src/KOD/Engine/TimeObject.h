#pragma once

#include <cstddef>
#include <cstdint>

#include "ScriptObject.h"
#include "kelcore/UTF16String.h"
#include "kelmediatypes/TickTime.h"

namespace KVR::DOM {

// One point or length in time; scripts read "ticks" (exact decimal text) and "secs" (single
// precision, so about seven significant digits).
class TimeObject : public KVR::Engine::ScriptObject {
public:
    TimeObject();
    ~TimeObject() override;

    void SetTickTime(kelmediatypes::TickTime const& time);
    kelcore::UTF16String GetTicks() const;
    float GetSeconds() const;

private:
    // Room for the decimal digits of any tick count and its sign.
    static constexpr std::size_t kTicksDigits = 20;

    std::int64_t mTicks;
    // The decimal text of mTicks, made when the time is set: a read widens it, it does not
    // convert again. Held in the object, so that it costs no allocation of its own.
    std::uint8_t mDigitCount;
    char mDigits[kTicksDigits];
};

}  // namespace KVR::DOM
