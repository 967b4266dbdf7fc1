/*
 * Turns time text into ticks in three stages: the text is split into one to four numbers, these
 * are folded into a frame count, and the count is multiplied by the rate's ticks per frame. The
 * display alone sets how many frames make a second, while the rate sets how long a frame lasts. A
 * failure at any stage comes out as kTime_Invalid.
 */
#include "yrl/Timecode.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace YRL {
namespace {

using kelmediatypes::TickTime;

constexpr std::size_t kMostFields = 4;  // hours, minutes, seconds, frames
constexpr std::size_t kMostDigits = 9;  // a field fits in 32 bits
constexpr std::int64_t kSixty = 60;

bool IsSeparator(char16_t c)
{
    return c == u':' || c == u';' || c == u'.';
}

// The numbers between the separators; none when a field is empty or holds other characters.
std::optional<std::vector<std::int64_t>> Fields(kelcore::UTF16String const& text)
{
    std::vector<std::int64_t> fields(1, 0);
    std::size_t digits = 0;
    for (char16_t c : text) {
        if (IsSeparator(c)) {
            // Refuses an empty field, as in ":10" or "1::2", and the start of a fifth field.
            if (digits == 0 || fields.size() == kMostFields)
                return std::nullopt;
            fields.push_back(0);
            digits = 0;
        } else if (c >= u'0' && c <= u'9' && digits < kMostDigits) {
            // A tenth digit is refused below, which keeps the sums in StringToTime well within 64
            // bits.
            fields.back() = fields.back() * 10 + (c - u'0');
            ++digits;
        } else {
            return std::nullopt;
        }
    }
    // Catches empty text and a trailing separator.
    if (digits == 0)
        return std::nullopt;
    return fields;
}

// Frames per second of a timecode display; 0 for other displays.
std::int64_t TimecodeBase(kelmediatypes::TimeDisplay display)
{
    switch (display) {
    case kelmediatypes::kTimeDisplay_Timecode24:
        return 24;
    case kelmediatypes::kTimeDisplay_Timecode25:
        return 25;
    case kelmediatypes::kTimeDisplay_DropTimecode30:
    case kelmediatypes::kTimeDisplay_NonDropTimecode30:
        return 30;
    default:
        return 0;
    }
}

TickTime FramesAt(std::int64_t frames, kelmediatypes::FrameRate const& rate)
{
    std::int64_t ticks = 0;
    if (rate == kelmediatypes::kFrameRate_Zero || __builtin_mul_overflow(frames, rate.GetTicksPerFrame(), &ticks))
        return kelmediatypes::kTime_Invalid;
    return TickTime(ticks);
}

}  // namespace

TickTime Timecode::StringToTime(
    kelcore::UTF16String const& text, kelmediatypes::FrameRate const& rate, kelmediatypes::TimeDisplay display, bool)
{
    std::optional<std::vector<std::int64_t>> const fields = Fields(text);
    if (!fields)
        return kelmediatypes::kTime_Invalid;
    if (display == kelmediatypes::kTimeDisplay_Frames)
        return fields->size() == 1 ? FramesAt(fields->front(), rate) : kelmediatypes::kTime_Invalid;
    std::int64_t const base = TimecodeBase(display);
    if (base == 0 || fields->back() >= base)
        return kelmediatypes::kTime_Invalid;
    std::int64_t seconds = 0;
    for (std::size_t i = 0; i + 1 < fields->size(); ++i) {
        // The leading field may pass 59, so "90:00:00" is 90 minutes; the fields after it may not.
        if (i > 0 && (*fields)[i] >= kSixty)
            return kelmediatypes::kTime_Invalid;
        seconds = seconds * kSixty + (*fields)[i];
    }
    // "01:02:10" at base 25 gives 62 seconds, so 62 * 25 + 10 = 1560 frames.
    return FramesAt(seconds * base + fields->back(), rate);
}

}  // namespace YRL
