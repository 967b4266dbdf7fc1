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
// Room for the decimal digits of any tick count and its sign.
constexpr std::size_t kTicksDigits = std::numeric_limits<long long>::digits10 + 2;

// The rows every time object shares.
auto const kTicks = KVR::Engine::Property<&TimeObject::GetTicks>();
auto const kSeconds = KVR::Engine::Property<&TimeObject::GetSeconds>();

KVR::Engine::SharedRowSet::Items MakeRows(void const*)
{
    return {KVR::Engine::SharedItem<TimeObject>(AsciiToUTF16("ticks", 5), kTicks),
        KVR::Engine::SharedItem<TimeObject>(AsciiToUTF16("secs", 4), kSeconds)};
}

}  // namespace

TimeObject::TimeObject() : mTicks(0)
{
    RegisterRowTable(&kTicks, &MakeRows);
}

TimeObject::~TimeObject() = default;

kelcore::UTF16String TimeObject::GetTicks() const
{
    char text[kTicksDigits];
    std::to_chars_result const written = std::to_chars(text, text + sizeof text, static_cast<long long>(mTicks));
    // Digits and the minus sign are ASCII: each byte widens to its 16-bit unit as it stands, in
    // one pass into a text of the right length.
    return kelcore::UTF16String(text, written.ptr);
}

float TimeObject::GetSeconds() const
{
    float const ticks = static_cast<float>(mTicks);
    return ticks / kTicksPerSecondSingle;
}

}  // namespace KVR::DOM
