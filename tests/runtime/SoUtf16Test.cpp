/*
 * Tests conversion between UTF-16 units and the UTF-8 bytes that SoString stores, in both
 * directions, and the encoder for single code points. Lone surrogates are kept as three-byte
 * sequences on the way in and come back as the same unit, while malformed UTF-8 turns into U+FFFD.
 * Output buffers are prefilled with 0xAAAA, so a unit written where none belongs shows up as a
 * changed value. The writer's return value leaves out the closing zero unit, and that zero is
 * written only when there is room for it.
 */
#include "SoString.h"
#include "SoUtf8.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using VlObjects::SoString;

namespace {

typedef std::vector<unsigned short> Units;

std::string bytesOf(const SoString& s)
{
    return std::string(s.text(), static_cast<size_t>(s.length()));
}

TEST(SoUtf16Test, UnitsBecomeUtf8)
{
    struct Case {
        const char* name;
        Units units;
        long count;
        std::string bytes;
    };
    // The pair D83D DE00 stands for 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, which takes four
    // bytes. When the count cuts the pair after its first unit, that unit is encoded alone as ED
    // A0 BD.
    const Case cases[] = {
        {"ascii up to the zero unit", {'A', 'b', 0, 'c'}, -1, "Ab"},
        {"explicit count keeps zero units", {'A', 0, 'B'}, 3, std::string("A\0B", 3)},
        {"two and three bytes", {0xE9, 0x20AC, 0xFFFF, 0}, -1, "\xC3\xA9\xE2\x82\xAC\xEF\xBF\xBF"},
        {"surrogate pair", {0xD83D, 0xDE00, 0}, -1, "\xF0\x9F\x98\x80"},
        {"lone high surrogate", {0xD800, 'A', 0}, -1,
            "\xED\xA0\x80"
            "A"},
        {"lone low surrogate", {0xDC00, 0}, -1, "\xED\xB0\x80"},
        {"pair cut by the count", {0xD83D, 0xDE00}, 1, "\xED\xA0\xBD"},
        {"reversed pair", {0xDE00, 0xD83D, 0}, -1, "\xED\xB8\x80\xED\xA0\xBD"},
        {"zero count", {'A', 0}, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A count of -1 reads up to the first zero unit. Cases with an explicit count have no
        // closing zero, so reading further would leave the vector.
        const SoString s(c.units.data(), c.count);
        EXPECT_EQ(c.bytes, bytesOf(s));
        EXPECT_EQ('\0', s.text()[s.length()]);
    }
    EXPECT_EQ(0, SoString(static_cast<const unsigned short*>(nullptr), 4).length());
}

TEST(SoUtf16Test, LongTextsConvertWholeBeyond65536Units)
{
    Units units(70000, 'x');
    units[65535] = 0xD83D;  // a pair straddling the old limit
    units[65536] = 0xDE00;
    units[69998] = 0x20AC;
    units.push_back(0);
    const SoString s(units.data(), -1);
    // Three of the 70000 units are not ASCII: the two halves of the pair, which share 4 bytes, and
    // the euro sign with 3. That makes 69997 + 4 + 3 = 70004.
    const long expectedLength = (70000 - 3) + 4 + 3;  // ascii, the pair, the euro sign
    EXPECT_EQ(expectedLength, s.length());
    // Room for the terminator, rounded up to 128: 70005 becomes 547 * 128 = 70016.
    EXPECT_EQ((expectedLength + 128) / 128 * 128, s.capacity());
    // The 65535 units before the pair take one byte each, so its byte offset equals its unit
    // index.
    EXPECT_EQ("\xF0\x9F\x98\x80", bytesOf(s).substr(65535, 4));
    EXPECT_EQ("\xE2\x82\xAC"
              "x",
        bytesOf(s).substr(s.length() - 4));

    // and back again, whole, with its zero unit
    Units back(static_cast<size_t>(s.length()) + 1, 0xAAAA);
    EXPECT_EQ(70000, s.convertToUtf16(back.data(), static_cast<long>(back.size())));
    // Cuts off the spare units: 70000 converted ones and the zero unit remain.
    back.resize(70001);
    EXPECT_EQ(units, back);
}

TEST(SoUtf16Test, Utf8BecomesUnitsAndMalformedInputBecomesReplacementCharacters)
{
    const unsigned short R = 0xFFFD;
    struct Case {
        const char* name;
        std::string bytes;
        Units units;  // what is written, the zero unit included
    };
    // One broken sequence gives one replacement, however many bytes it has: E2 82 becomes a single
    // R. The byte that interrupts a sequence is decoded afresh, so in E2 C3 A9 the lead E2 gives R
    // and C3 A9 still gives 0xE9.
    const Case cases[] = {
        {"ascii", "Ab", {'A', 'b', 0}},
        {"three bytes", "\xE2\x82\xAC", {0x20AC, 0}},
        {"four bytes make a pair", "\xF0\x9F\x98\x80", {0xD83D, 0xDE00, 0}},
        {"continuation byte as lead",
            "\x80"
            "A",
            {R, 'A', 0}},
        {"beyond 10FFFF", "\xF4\x90\x80\x80", {R, 0}},
        {"five-byte form", "\xF8\x88\x80\x80\x80", {R, 0}},
        {"sequence cut by the end", "\xE2\x82", {R, 0}},
        {"sequence cut by a letter",
            "\xE2\x82"
            "A",
            {R, 'A', 0}},
        {"lead followed by a lead", "\xE2\xC3\xA9", {R, 0xE9, 0}},
        {"surrogate values pass", "\xED\xA0\x80", {0xD800, 0}},
        {"overlong zero ends the text",
            std::string("\xC0\x80"
                        "A",
                3),
            {0}},
        {"embedded zero ends the text", std::string("A\0B", 3), {'A', 0}},
        {"empty", "", {0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SoString s(c.bytes.data(), static_cast<long>(c.bytes.size()));
        // A sequence never yields more units than it has bytes, so bytes plus one is enough room.
        // The 4 units behind the count are a guard zone: the 3-byte euro sign gets a count of 4 in
        // a buffer of 8.
        Units buffer(c.bytes.size() + 1 + 4, 0xAAAA);
        const long count = static_cast<long>(c.bytes.size()) + 1;
        const long written = s.convertToUtf16(buffer.data(), count);
        // The expected units include the closing zero, which the return value does not count.
        EXPECT_EQ(static_cast<long>(c.units.size()) - 1, written);
        EXPECT_EQ(c.units, Units(buffer.begin(), buffer.begin() + static_cast<long>(c.units.size())));
        for (size_t i = static_cast<size_t>(count); i < buffer.size(); ++i)
            EXPECT_EQ(0xAAAA, buffer[i]) << "written past the count at " << i;
    }
}

TEST(SoUtf16Test, ConversionNeverWritesPastTheCount)
{
    struct Case {
        const char* name;
        std::string bytes;
        long count;
        Units units;  // what is written
    };
    const Case cases[] = {
        {"count 0 writes nothing", "AB", 0, {}},
        {"full before the end: no zero unit", "ABC", 2, {'A', 'B'}},
        {"exactly full: no zero unit", "AB", 2, {'A', 'B'}},
        {"pair that does not fit", "\xF0\x9F\x98\x80", 1, {}},
        {"pair after a letter that does not fit", "A\xF0\x9F\x98\x80", 2, {'A'}},
        {"pair that fits, no room for zero", "\xF0\x9F\x98\x80", 2, {0xD83D, 0xDE00}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SoString s(c.bytes.c_str());
        Units buffer(8, 0xAAAA);
        // In this table no case has room for the zero unit, so the return value equals the number
        // of units written.
        EXPECT_EQ(static_cast<long>(c.units.size()), s.convertToUtf16(buffer.data(), c.count));
        EXPECT_EQ(c.units, Units(buffer.begin(), buffer.begin() + static_cast<long>(c.units.size())));
        // Starts behind the written units and not behind the count, so a half-written pair is
        // caught too: with count 2, "A" and a pair must leave unit 1 untouched.
        for (size_t i = c.units.size(); i < buffer.size(); ++i)
            EXPECT_EQ(0xAAAA, buffer[i]) << "unit " << i;
    }
}

TEST(SoUtf16Test, EncoderCoversEveryRow)
{
    struct Case {
        unsigned long codePoint;
        std::string bytes;
    };
    // The values sit at the edges of the encoder's rows. 0x200000 needs five bytes and 0x7FFFFFFE
    // six, while 0x7FFFFFFF comes out as the three bytes of U+FFFD.
    const Case cases[] = {
        {0x7F, "\x7F"},
        {0x7FF, "\xDF\xBF"},
        {0xFFFF, "\xEF\xBF\xBF"},
        {0x10FFFF, "\xF4\x8F\xBF\xBF"},
        {0x200000, "\xF8\x88\x80\x80\x80"},
        {0x7FFFFFFE, "\xFD\xBF\xBF\xBF\xBF\xBE"},
        {0x7FFFFFFF, "\xEF\xBF\xBD"},
    };
    for (const Case& c : cases) {
        unsigned char bytes[8];
        const long n = VlObjects::EncodeUTF8(c.codePoint, bytes);
        // The text is built from the returned length, so the encoder need not write a terminator.
        EXPECT_EQ(c.bytes, std::string(reinterpret_cast<char*>(bytes), static_cast<size_t>(n)))
            << std::hex << c.codePoint;
    }
}

}  // namespace
