/*
 * Tests the byte string: how its buffer grows, how null text and embedded zero bytes are treated,
 * how numbers are written, and how it copes with being its own source. Most checks go through
 * bytesOf(), which copies by length and not up to a zero byte, so content behind an embedded zero
 * is compared too. Tables of small lambdas apply one change to a fresh string per case, so no case
 * depends on the one before it.
 */
#include "SoString.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>

using VlObjects::SoString;

namespace {

std::string bytesOf(const SoString& s)
{
    return std::string(s.text(), static_cast<size_t>(s.length()));
}

void expectTerminated(const SoString& s)
{
    // The length must stay below the capacity to leave room for the closing zero byte. ASSERT_LT
    // returns from this helper on failure, so the read below stays inside the buffer.
    ASSERT_LT(s.length(), s.capacity());
    EXPECT_EQ('\0', s.text()[s.length()]);
}

TEST(SoStringTest, BuffersGrowIn128ByteStepsAndNeverShrink)
{
    struct Case {
        const char* name;
        std::function<void(SoString&)> change;
        long length;
        long capacity;
    };
    const std::string b127(127, 'x');
    const std::string b300(300, 'y');
    // Capacity is the length plus one terminator, rounded up to a multiple of 128: 127 + 1 fits in
    // 128, 128 + 1 needs 256, and 300 + 1 needs 384. Assigning less or shrinking afterwards leaves
    // 384 in place.
    const Case cases[] = {
        {"default", [](SoString&) {}, 0, 128},
        {"127 appended", [&](SoString& s) { s.append(b127.c_str()); }, 127, 128},
        {"one byte more",
            [&](SoString& s) {
                s.append(b127.c_str());
                s << 'z';
            },
            128, 256},
        {"300 assigned", [&](SoString& s) { s.assign(b300.c_str()); }, 300, 384},
        {"shorter text keeps the buffer",
            [&](SoString& s) {
                s.assign(b300.c_str());
                s.assign("abc");
            },
            3, 384},
        {"shrink(0) keeps the buffer",
            [&](SoString& s) {
                s.assign(b300.c_str());
                s.shrink(0);
            },
            0, 384},
        {"shrink below length",
            [](SoString& s) {
                s.assign("abcdef");
                s.shrink(2);
            },
            2, 128},
        {"shrink(-1) changes nothing",
            [](SoString& s) {
                s.assign("abcdef");
                s.shrink(-1);
            },
            6, 128},
        {"shrink(length) changes nothing",
            [](SoString& s) {
                s.assign("abcdef");
                s.shrink(6);
            },
            6, 128},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SoString s;
        c.change(s);
        EXPECT_EQ(c.length, s.length());
        EXPECT_EQ(c.capacity, s.capacity());
        expectTerminated(s);
    }
}

TEST(SoStringTest, NullTextIsTheEmptyText)
{
    // A null pointer wins over the explicit length, so no byte is read from it.
    SoString constructed(static_cast<const char*>(nullptr), 5);
    EXPECT_EQ(0, constructed.length());
    SoString s("abc");
    s.append(nullptr, 3);
    EXPECT_EQ("abc", bytesOf(s));
    EXPECT_GT(s.compare(nullptr), 0);
    s.assign(nullptr, 3);
    EXPECT_EQ(0, s.length());
    EXPECT_EQ(0, s.compare(nullptr));
    EXPECT_EQ(0, s.compare(""));
}

TEST(SoStringTest, ExplicitLengthsAndCharactersKeepEmbeddedZeroBytes)
{
    SoString s("a\0b", 3);
    EXPECT_EQ(3, s.length());
    // A single zero character is content and adds one byte, while "c" ends at its terminator: 3 +
    // 1 + 1 gives the 5 bytes expected next.
    s << '\0' << "c";
    EXPECT_EQ(std::string("a\0b\0c", 5), bytesOf(s));
    SoString copy(s);
    EXPECT_EQ(bytesOf(s), bytesOf(copy));
    EXPECT_EQ(1, SoString('\0').length());
    // compare reads up to the first zero byte only
    EXPECT_EQ(0, s.compare("a"));
}

TEST(SoStringTest, NumbersAreWrittenInDecimal)
{
    struct Case {
        std::function<void(SoString&)> write;
        const char* expected;
    };
    // Doubles are rounded to whole numbers and keep their sign, so 2.7 becomes 3 and -0.4 becomes
    // -0. The long limits assume a 64-bit long.
    const Case cases[] = {
        {[](SoString& s) { s.append(-5L); }, "-5"},
        {[](SoString& s) { s << ULONG_MAX; }, "18446744073709551615"},
        {[](SoString& s) { s << LONG_MIN; }, "-9223372036854775808"},
        {[](SoString& s) { s << 2.7; }, "3"},
        {[](SoString& s) { s << -0.4; }, "-0"},
        {[](SoString& s) { s << 1e20; }, "100000000000000000000"},
        {[](SoString& s) { s << -7 << 7u; }, "-77"},
        {[](SoString& s) { s << "n=" << 42L << ';' << SoString("x"); }, "n=42;x"},
    };
    for (const Case& c : cases) {
        SoString s;
        c.write(s);
        EXPECT_EQ(c.expected, bytesOf(s));
    }
    SoString huge;
    // The largest finite double has 309 digits in front of the decimal point, and they must be
    // written out without an exponent.
    huge << 1.7976931348623157e308;
    EXPECT_EQ(309, huge.length());
}

TEST(SoStringTest, TakingBytesFromItsOwnBufferIsSafe)
{
    SoString s("0123456789");
    // Source and target overlap: bytes 4 to 9 move to positions 0 to 5 of the same buffer, so they
    // must not be overwritten before they are read.
    s.assign(s.text() + 4);
    EXPECT_EQ("456789", bytesOf(s));

    s.append(s.text(), s.length());
    EXPECT_EQ("456789456789", bytesOf(s));

    // appending to itself across a buffer change appends the old contents once
    SoString grown(std::string(100, 'g').c_str());
    grown << grown;
    EXPECT_EQ(std::string(200, 'g'), bytesOf(grown));
    // 200 bytes and the terminator no longer fit in 128, so the source buffer was replaced in the
    // middle of the append.
    EXPECT_EQ(256, grown.capacity());

    SoString& alias = grown;
    // Self-assignment must not drop the buffer before copying from it.
    grown = alias;
    EXPECT_EQ(std::string(200, 'g'), bytesOf(grown));
    expectTerminated(grown);
}

TEST(SoStringTest, CaseChangesTouchAsciiLettersBeforeTheFirstZeroOnly)
{
    // The 12 bytes reach as far as the Y behind the zero byte. That Y staying a capital in
    // lowercase() shows that the change stops at the zero. The four bytes from C3 on are two
    // non-ASCII letters in UTF-8 and stay as they are.
    const SoString s("AbZ\xC3\x84\xC3\xA4-09\0Yz", 12);
    EXPECT_EQ(std::string("abz\xC3\x84\xC3\xA4-09\0Yz", 12), bytesOf(s.lowercase()));
    EXPECT_EQ(std::string("ABZ\xC3\x84\xC3\xA4-09\0Yz", 12), bytesOf(s.uppercase()));
    EXPECT_EQ("AbZ\xC3\x84\xC3\xA4-09", std::string(s.text()));
}

TEST(SoStringTest, CompareIsByteWise)
{
    const SoString s("abc");
    EXPECT_EQ(0, s.compare("abc"));
    EXPECT_LT(s.compare("abd"), 0);
    EXPECT_GT(s.compare("ab"), 0);
    // 0xC3 would be negative as a signed char and sort before 'a'; the bytes have to be compared
    // as unsigned.
    EXPECT_LT(s.compare("\xC3"), 0);
}

}  // namespace
