/*
 * Keeps a byte string in a buffer of its own and converts between UTF-8 and UTF-16. The other
 * constructors start from the default one, so a terminated buffer exists before their bodies run,
 * and mLength stays below mCapacity to leave room for the terminating zero. Growing allocates the
 * new buffer before the old one is freed, so a failed allocation leaves the text as it was. The
 * stream operators all end in append.
 */
#include "SoString.h"

#include "SoUtf8.h"

#include <climits>
#include <cstdio>
#include <cstring>
#include <new>
#include <utility>

namespace VlObjects {

namespace {

const long kCapacityStep = 128;

// The result is a multiple of 128 strictly above neededLength, so the terminator fits: 127 gives
// 128, and 128 gives 256. Lengths near LONG_MAX are refused before the sum can overflow.
long capacityFor(long neededLength)
{
    if (neededLength < 0 || neededLength > LONG_MAX - kCapacityStep)
        throw std::bad_alloc();
    return (neededLength + kCapacityStep) / kCapacityStep * kCapacityStep;
}

char* allocateText(long capacity)
{
    return static_cast<char*>(SoHeap::allocHeap(static_cast<std::size_t>(capacity)));
}

bool isHighSurrogate(unsigned long unit)
{
    return unit >= 0xD800 && unit <= 0xDBFF;
}

bool isLowSurrogate(unsigned long unit)
{
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

// Walks n UTF-16 units as code points, pairing surrogates that stand together.
template <class Visit>
void forEachCodePoint(const unsigned short* units, long n, Visit visit)
{
    for (long i = 0; i < n; ++i) {
        unsigned long codePoint = units[i];
        if (isHighSurrogate(codePoint) && i + 1 < n && isLowSurrogate(units[i + 1])) {
            // For D83D DE00 this is 0x3D * 0x400 + 0x200 + 0x10000, which makes 0x1F600.
            codePoint = (codePoint - 0xD800) * 0x400 + (units[i + 1] - 0xDC00) + 0x10000;
            ++i;
        }
        visit(codePoint);
    }
}

// Compares with plain ASCII ranges, so the bytes of multi-byte UTF-8 characters, which are 0x80 or
// above, pass unchanged.
char asciiLower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

char asciiUpper(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

}  // namespace

SoString::SoString() : mText(allocateText(kCapacityStep)), mLength(0), mCapacity(kCapacityStep)
{
    mText[0] = '\0';
}

SoString::SoString(char c) : SoString()
{
    mText[0] = c;
    mText[1] = '\0';
    mLength = 1;
}

SoString::SoString(const char* text, long n) : SoString()
{
    assign(text, n);
}

SoString::SoString(const unsigned short* units, long n) : SoString()
{
    if (units == nullptr)
        return;
    if (n < 0)
        for (n = 0; units[n] != 0; ++n) {}
    if (n == 0)
        return;
    // A first pass only counts bytes, so the buffer is sized once before the second pass writes.
    long byteCount = 0;
    forEachCodePoint(units, n, [&byteCount](unsigned long codePoint) { byteCount += EncodeUTF8(codePoint, nullptr); });
    if (byteCount >= mCapacity)
        replaceBuffer(byteCount);
    unsigned char* out = reinterpret_cast<unsigned char*>(mText);
    forEachCodePoint(units, n, [&out](unsigned long codePoint) { out += EncodeUTF8(codePoint, out); });
    mLength = byteCount;
    mText[mLength] = '\0';
}

SoString::SoString(const SoString& other) : SoString()
{
    assign(other.mText, other.mLength);
}

SoString& SoString::operator=(const SoString& other)
{
    if (this != &other)
        assign(other.mText, other.mLength);
    return *this;
}

void SoString::swap(SoString& other)
{
    std::swap(mText, other.mText);
    std::swap(mLength, other.mLength);
    std::swap(mCapacity, other.mCapacity);
}

SoString::~SoString()
{
    freeHeap(mText);
}

// Leaves mLength and the new bytes unset; the caller must fill the text, terminate it and set the
// length.
void SoString::replaceBuffer(long neededLength)
{
    const long capacity = capacityFor(neededLength);
    char* text = allocateText(capacity);
    freeHeap(mText);
    mText = text;
    mCapacity = capacity;
}

void SoString::assign(const char* text, long n)
{
    if (text == nullptr)
        n = 0;
    else if (n < 0)
        n = static_cast<long>(std::strlen(text));
    if (n >= mCapacity) {
        // The source may lie in the old buffer: copy before releasing it.
        const long capacity = capacityFor(n);
        char* buffer = allocateText(capacity);
        std::memcpy(buffer, text, static_cast<std::size_t>(n));
        freeHeap(mText);
        mText = buffer;
        mCapacity = capacity;
    } else if (n > 0) {
        // memmove because text may overlap mText, as when a string is assigned a tail of itself.
        std::memmove(mText, text, static_cast<std::size_t>(n));
    }
    mText[n] = '\0';
    mLength = n;
}

void SoString::append(const char* text, long n)
{
    if (text == nullptr)
        return;
    if (n < 0)
        n = static_cast<long>(std::strlen(text));
    if (n == 0)
        return;
    // Compared by subtraction, since mLength + n itself could overflow. Passing this also keeps
    // newLength within what capacityFor accepts.
    if (n > LONG_MAX - kCapacityStep - mLength)
        throw std::bad_alloc();
    const long newLength = mLength + n;
    if (newLength >= mCapacity) {
        const long capacity = capacityFor(newLength);
        char* buffer = allocateText(capacity);
        std::memcpy(buffer, mText, static_cast<std::size_t>(mLength));
        // text may point into mText, so the old buffer is freed only after both parts are copied.
        std::memcpy(buffer + mLength, text, static_cast<std::size_t>(n));
        freeHeap(mText);
        mText = buffer;
        mCapacity = capacity;
    } else {
        std::memmove(mText + mLength, text, static_cast<std::size_t>(n));
    }
    mLength = newLength;
    mText[mLength] = '\0';
}

void SoString::append(long value)
{
    char digits[32];
    std::snprintf(digits, sizeof digits, "%ld", value);
    append(digits, -1);
}

void SoString::shrink(long n)
{
    if (n >= 0 && n < mLength) {
        mLength = n;
        mText[n] = '\0';
    }
}

int SoString::compare(const char* text) const
{
    return std::strcmp(mText, text != nullptr ? text : "");
}

SoString SoString::lowercase() const
{
    SoString result(*this);
    for (char* c = result.mText; *c != '\0'; ++c)
        *c = asciiLower(*c);
    return result;
}

SoString SoString::uppercase() const
{
    SoString result(*this);
    for (char* c = result.mText; *c != '\0'; ++c)
        *c = asciiUpper(*c);
    return result;
}

long SoString::convertToUtf16(unsigned short* buffer, long count) const
{
    // Indexed by sequence length, it strips the length marker from the lead byte. For E2 82 AC,
    // 0xE2 & 0x0F is 2, and shifting in 0x02 and 0x2C gives 0x20AC.
    static const unsigned char kPayloadMask[7] = {0, 0x7F, 0x1F, 0x0F, 0x07, 0x03, 0x01};
    if (buffer == nullptr || count <= 0)
        return 0;
    const unsigned char* in = reinterpret_cast<const unsigned char*>(mText);
    long written = 0;
    for (;;) {
        const long sequenceLength = gUTF8Bytes[*in];
        unsigned long value;
        if (sequenceLength == 0) {
            value = 0xFFFD;
            ++in;
        } else {
            value = *in & kPayloadMask[sequenceLength];
            long taken = 1;
            // Stops at the first byte that is no continuation byte, the terminator included.
            while (taken < sequenceLength && (in[taken] & 0xC0) == 0x80) {
                value = (value << 6) | (in[taken] & 0x3F);
                ++taken;
            }
            // A sequence cut short yields one U+FFFD and only the bytes taken are skipped, so E2
            // 82 41 gives U+FFFD and then the letter A.
            if (taken < sequenceLength)
                value = 0xFFFD;
            in += taken;
        }
        // An embedded zero byte ends the conversion here just as the terminator does.
        if (value == 0) {
            buffer[written] = 0;
            return written;
        }
        // Sequences of five or six bytes, and some of four, can decode past the last Unicode code
        // point.
        if (value > 0x10FFFF)
            value = 0xFFFD;
        const long units = value > 0xFFFF ? 2 : 1;
        if (written + units > count)
            return written;
        if (units == 2) {
            // 0x1F600 leaves 0xF600: the upper ten bits, 0x3D, give D83D and the lower ten, 0x200,
            // give DE00.
            value -= 0x10000;
            buffer[written++] = static_cast<unsigned short>(0xD800 + (value >> 10));
            buffer[written++] = static_cast<unsigned short>(0xDC00 + (value & 0x3FF));
        } else {
            buffer[written++] = static_cast<unsigned short>(value);
        }
        // A full buffer holds no zero unit, so a caller that gets count back must not treat it as
        // terminated.
        if (written == count)
            return written;
    }
}

SoString& operator<<(SoString& out, const SoString& other)
{
    // The explicit length carries embedded zero bytes along, and appending a string to itself
    // works because append allows overlap.
    out.append(other.text(), other.length());
    return out;
}

SoString& operator<<(SoString& out, char c)
{
    out.append(&c, 1);
    return out;
}

SoString& operator<<(SoString& out, const char* text)
{
    out.append(text, -1);
    return out;
}

SoString& operator<<(SoString& out, unsigned long value)
{
    char digits[32];
    std::snprintf(digits, sizeof digits, "%lu", value);
    out.append(digits, -1);
    return out;
}

SoString& operator<<(SoString& out, long value)
{
    out.append(value);
    return out;
}

SoString& operator<<(SoString& out, double value)
{
    // Enough for the widest finite double without a fraction.
    char digits[400];
    // Rounds to a whole number, so 2.7 is written as 3.
    std::snprintf(digits, sizeof digits, "%.0f", value);
    out.append(digits, -1);
    return out;
}

SoString& operator<<(SoString& out, int value)
{
    return out << static_cast<long>(value);
}

SoString& operator<<(SoString& out, unsigned int value)
{
    return out << static_cast<unsigned long>(value);
}

}  // namespace VlObjects
