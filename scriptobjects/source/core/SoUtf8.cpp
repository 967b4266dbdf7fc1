/*
 * Encodes code points as UTF-8 and holds the table that gives a sequence's length from its lead
 * byte. EncodeUTF8 picks the length from the size of the value and answers the same count with or
 * without a buffer, so a caller can measure first and write afterwards.
 */
#include "SoUtf8.h"

namespace VlObjects {

const unsigned char gUTF8Bytes[256] = {
#define VL_UTF8_ROW(n) n, n, n, n, n, n, n, n, n, n, n, n, n, n, n, n
    VL_UTF8_ROW(1),
    VL_UTF8_ROW(1),
    VL_UTF8_ROW(1),
    VL_UTF8_ROW(1),
    VL_UTF8_ROW(1),
    VL_UTF8_ROW(1),
    VL_UTF8_ROW(1),
    VL_UTF8_ROW(1),
    VL_UTF8_ROW(0),
    VL_UTF8_ROW(0),
    VL_UTF8_ROW(0),
    VL_UTF8_ROW(0),
    VL_UTF8_ROW(2),
    VL_UTF8_ROW(2),
    VL_UTF8_ROW(3),
    4,
    4,
    4,
    4,
    4,
    4,
    4,
    4,
    5,
    5,
    5,
    5,
    6,
    6,
    6,
    6,
#undef VL_UTF8_ROW
};

long EncodeUTF8(unsigned long codePoint, unsigned char* bytes)
{
    long count;
    unsigned char lead;
    if (codePoint < 0x80) {
        if (bytes != nullptr)
            bytes[0] = static_cast<unsigned char>(codePoint);
        return 1;
    }
    if (codePoint < 0x800) {
        count = 2;
        lead = 0xC0;
    } else if (codePoint < 0x10000) {
        count = 3;
        lead = 0xE0;
    } else if (codePoint < 0x200000) {
        count = 4;
        lead = 0xF0;
    } else if (codePoint < 0x4000000) {
        count = 5;
        lead = 0xF8;
    } else if (codePoint < 0x7FFFFFFF) {
        count = 6;
        lead = 0xFC;
    } else {
        codePoint = 0xFFFD;
        count = 3;
        lead = 0xE0;
    }
    if (bytes != nullptr) {
        // Filled from the end, six bits at a time, until the rest fits the lead byte: 0x20AC gives
        // AC, then 82, and leaves 2 for the lead E2.
        for (long i = count - 1; i > 0; --i) {
            bytes[i] = static_cast<unsigned char>(0x80 | (codePoint & 0x3F));
            codePoint >>= 6;
        }
        bytes[0] = static_cast<unsigned char>(lead | codePoint);
    }
    return count;
}

}  // namespace VlObjects
