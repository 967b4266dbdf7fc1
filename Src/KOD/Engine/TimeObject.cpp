#include "TimeObject.h"

#include <charconv>
#include <limits>

#include "MemberBinders.h"
#include "SharedRowSet.h"
#include "kelcore/utility/StringConversion.h"

namespace KVR::DOM {

using kelcore::utility::AsciiToUTF16;

namespace {

// The tick rate as a single-precision constant (254015995904, the float nearest to it).
constexpr float kTicksPerSecondSingle = 254016000000.0f;

// The rows every time object shares.
auto const kTicks = KVR::Engine::Property<&TimeObject::GetTicks>();
auto const kSeconds = KVR::Engine::Property<&TimeObject::GetSeconds>();

KVR::Engine::SharedRowSet::Items MakeRows(void const*)
{
    return {KVR::Engine::SharedItem<TimeObject>(AsciiToUTF16("ticks", 5), kTicks),
        KVR::Engine::SharedItem<TimeObject>(AsciiToUTF16("secs", 4), kSeconds)};
}

}  // namespace

TimeObject::TimeObject() : mTicks(0), mDigitCount(1), mDigits {'0'}
{
    RegisterRowTable(&kTicks, &MakeRows);
}

TimeObject::~TimeObject() = default;

void TimeObject::SetTickTime(kelmediatypes::TickTime const& time)
{
    static_assert(std::numeric_limits<long long>::digits10 + 2 <= kTicksDigits, "every tick count's text fits");
    mTicks = time.GetTicks();
    std::to_chars_result const written
        = std::to_chars(mDigits, mDigits + sizeof mDigits, static_cast<long long>(mTicks));
    mDigitCount = static_cast<std::uint8_t>(written.ptr - mDigits);
}

kelcore::UTF16String TimeObject::GetTicks() const
{
    // Digits and the minus sign are ASCII: each byte widens to its 16-bit unit as it stands.
    return kelcore::UTF16String(mDigits, mDigits + mDigitCount);
}

float TimeObject::GetSeconds() const
{
    float const ticks = static_cast<float>(mTicks);
    return ticks / kTicksPerSecondSingle;
}

}  // namespace KVR::DOM
