#include "TimeObject.h"

#include <cstdio>

#include "kelcore/utility/StringConversion.h"

namespace KVR::DOM {

using kelcore::utility::AsciiToUTF16;
using KVR::Engine::ScriptItem;
using KVR::Engine::ValidateOut;

namespace {

// The tick rate as a single-precision constant (254015995904, the float nearest to it).
constexpr float kTicksPerSecondSingle = 254016000000.0f;

}  // namespace

TimeObject::TimeObject() : mTicks(0)
{
    RegisterItem(ScriptItem::ConstructReadOnlyProperty(
        AsciiToUTF16("ticks", 5), &ValidateOut<kelcore::UTF16String>, &TimeObject::GetTicks, this));
    RegisterItem(ScriptItem::ConstructReadOnlyProperty(
        AsciiToUTF16("secs", 4), &ValidateOut<float>, &TimeObject::GetSeconds, this));
}

TimeObject::~TimeObject() = default;

kelcore::UTF16String TimeObject::GetTicks() const
{
    char text[32];
    int const length = std::snprintf(text, sizeof text, "%lli", static_cast<long long>(mTicks));
    return AsciiToUTF16(text, static_cast<std::size_t>(length));
}

float TimeObject::GetSeconds() const
{
    float const ticks = static_cast<float>(mTicks);
    return ticks / kTicksPerSecondSingle;
}

}  // namespace KVR::DOM
