/*
 * Turns rates, pixel aspect ratios and time display formats into display text. The numeric texts
 * are built as std::string, given their unit, and converted to UTF-16 last. A suffix value other
 * than short or long adds no unit.
 */
#include "lt/SettingsDescriptions.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "kelcore/utility/StringConversion.h"

namespace LT::SettingsDescriptions {
namespace {

double PerSecond(kelmediatypes::FrameRate const& rate)
{
    return rate.GetFramesPerSecond();
}

// The number with up to the given decimals, trailing zeros dropped but one kept ("25.0").
std::string Decimal(double value, int decimals)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    std::string out(text);
    // Only a text with a point is trimmed; a whole number such as "100" would otherwise lose its
    // own zeros. "25.00" shrinks to "25." and gets one zero back, while 23.976 at two decimals
    // becomes "23.98".
    if (out.find('.') != std::string::npos) {
        out.erase(out.find_last_not_of('0') + 1);
        if (out.back() == '.')
            out += '0';
    }
    return out;
}

kelcore::UTF16String Text(std::string const& text)
{
    return kelcore::utility::UTF8to16(text);
}

}  // namespace

kelcore::UTF16String CreateVideoTimebaseString(
    kelmediatypes::FrameRate const& rate, std::int32_t suffix, std::int32_t dropness)
{
    std::string text = Decimal(PerSecond(rate), 2);
    if (suffix == kSuffix_Short)
        text += " fps";
    if (suffix == kSuffix_Long)
        text += " frames/second";
    if (dropness == 1)
        text += " drop-frame";
    return Text(text);
}

kelcore::UTF16String CreatePixelAspectRatioString(kelmediatypes::PixelAspectRatio const& ratio)
{
    if (ratio.denominator == 0)
        return u"Unknown";
    // The cast comes before the division; in integers 10/11 would give 0.
    return Text(Decimal(static_cast<double>(ratio.numerator) / ratio.denominator, 4));
}

kelcore::UTF16String CreateAudioSampleRateString(kelmediatypes::FrameRate const& rate, std::int32_t suffix)
{
    // Rounded, not cut off, so a rate computed as 47999.9999 still reads 48000.
    std::string text = std::to_string(static_cast<long long>(std::llround(PerSecond(rate))));
    if (suffix == kSuffix_Short)
        text += " Hz";
    if (suffix == kSuffix_Long)
        text += " samples/second";
    return Text(text);
}

kelcore::UTF16String CreateAudioTimeDisplayString(kelmediatypes::TimeDisplay format)
{
    switch (format) {
    case kelmediatypes::kTimeDisplay_Samples:
        return u"Audio Samples";
    case kelmediatypes::kTimeDisplay_Milliseconds:
        return u"Milliseconds";
    default:
        return u"Unknown";
    }
}

}  // namespace LT::SettingsDescriptions
