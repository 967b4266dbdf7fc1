#pragma once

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

    void SetTickTime(kelmediatypes::TickTime const& time) { mTicks = time.GetTicks(); }
    kelcore::UTF16String GetTicks() const;
    float GetSeconds() const;

private:
    std::int64_t mTicks;
};

}  // namespace KVR::DOM
