/*
 * Tests conversion between UTF-8, UTF-16, wide and ASCII text, and between numbers and text.
 * Malformed input must become U+FFFD without stopping the conversion, while the number parsers
 * refuse bad input outright. Number texts must come out the same whatever the process locale.
 */
#include <gtest/gtest.h>

#include <clocale>

#include "kelcore/utility/StringConversion.h"

namespace {

using kelcore::UTF16String;
using namespace kelcore::utility;

TEST(StringConversion, RoundTripsNonAsciiIncludingSurrogatePair)
{
    // "Grüße, 東京 🎬" : two-, three- and four-byte sequences.
    std::string const utf8 = "Gr\xC3\xBC\xC3\x9F"
                             "e, \xE6\x9D\xB1\xE4\xBA\xAC \xF0\x9F\x8E\xAC";
    UTF16String const expected = u"Gr\u00FC\u00DFe, \u6771\u4EAC \U0001F3AC";
    UTF16String const utf16 = UTF8to16(utf8);
    EXPECT_EQ(utf16, expected);
    // U+1F3AC less 0x10000 is 0xF3AC; its upper ten bits, 0x3C, give 0xD83C and its lower ten,
    // 0x3AC, give 0xDFAC.
    EXPECT_EQ(utf16.substr(utf16.size() - 2), (UTF16String {0xD83C, 0xDFAC}));
    EXPECT_EQ(UTF16toStdString(utf16), utf8);
    EXPECT_EQ(WcharToUTF16(L"\u00FC\U0001F3AC"), u"\u00FC\U0001F3AC");
    EXPECT_EQ(UTF16ToWchar(u"\u00FC\U0001F3AC"), L"\u00FC\U0001F3AC");
}

TEST(StringConversion, MalformedUTF8BecomesReplacementAndConversionGoesOn)
{
    struct Case {
        std::string input;
        UTF16String expected;
    };
    // The number of replacements matters. E6 9D is a valid beginning cut short and gives one,
    // while in E0 80 AF the 80 may not follow E0, so each byte gives its own.
    Case const cases[] = {
        {"a\x80"
         "b",
            u"a\uFFFDb"},                                   // stray continuation byte
        {"a\xC3", u"a\uFFFD"},                              // truncated at the end
        {"\xC3(", u"\uFFFD("},                              // broken sequence: the breaking byte starts anew
        {"\xC0\xAF", u"\uFFFD\uFFFD"},                      // overlong '/'
        {"\xE0\x80\xAF", u"\uFFFD\uFFFD\uFFFD"},            // overlong three-byte form
        {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},            // encoded surrogate
        {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},  // above U+10FFFF
        {"\xE6\x9D"
         "x",
            u"\uFFFDx"},  // three-byte form cut short
        {"\xFF\xFE", u"\uFFFD\uFFFD"},
        {std::string("a\0b", 3), UTF16String(u"a\0b", 3)},  // NUL is an ordinary character here
    };
    for (Case const& c : cases) {
        EXPECT_EQ(UTF8to16(c.input), c.expected) << "input of " << c.input.size() << " bytes";
    }
    // Only the given length is read.
    EXPECT_EQ(UTF8to16("\xC3\xBCzz", 2), u"\u00FC");
}

TEST(StringConversion, UnpairedSurrogatesBecomeReplacement)
{
    // A high surrogate without a low one after it, a low one without a high one before it, and a
    // pair in the wrong order, where each unit is replaced separately.
    UTF16String const loneHigh {u'a', 0xD83C, u'b'};
    UTF16String const loneLowAtEnd {u'a', 0xDFAC};
    UTF16String const reversed {0xDFAC, 0xD83C};
    EXPECT_EQ(UTF16toStdString(loneHigh),
        "a\xEF\xBF\xBD"
        "b");
    EXPECT_EQ(UTF16toStdString(loneLowAtEnd), "a\xEF\xBF\xBD");
    EXPECT_EQ(UTF16toStdString(reversed), "\xEF\xBF\xBD\xEF\xBF\xBD");
    // A surrogate value and one above U+10FFFF are not characters, even as single wide units.
    EXPECT_EQ(WcharToUTF16(std::wstring {wchar_t(0xD800), wchar_t(0x110000)}), u"\uFFFD\uFFFD");
    EXPECT_EQ(AsciiToUTF16("ok\xE9", 3), u"ok\uFFFD");
}

TEST(StringConversion, NumberTextsIgnoreTheLocale)
{
    // A locale with a decimal comma must not leak into machine texts.
    char const* const saved = std::setlocale(LC_NUMERIC, nullptr);
    // Copied because a later setlocale call may overwrite the string it returned.
    std::string const previous = saved ? saved : "C";
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8");

    EXPECT_EQ(NumberToString(-42), u"-42");
    EXPECT_EQ(NumberToString(4294967295u), u"4294967295");
    // Written as a subtraction because 9223372036854775808 does not fit a signed 64-bit literal.
    EXPECT_EQ(NumberToString(std::int64_t {-9223372036854775807LL - 1}), u"-9223372036854775808");
    EXPECT_EQ(NumberToString(0.1), u"0.1");
    EXPECT_EQ(NumberToString(1.5, 1, 2, kNumberFormat_None, 31), u"1.50");
    // Rounds to zero at two decimals, and the minus sign must go with it.
    EXPECT_EQ(NumberToString(-0.001, 1, 2, kNumberFormat_None, 31), u"0.00");
    // Padded to three integer digits, while the trimmed zeros take the decimal point with them.
    EXPECT_EQ(NumberToString(2.0, 3, 2, kNumberFormat_TrimTrailingZeros, 31), u"002");
    EXPECT_EQ(NumberToString(1e300, 1, 2, kNumberFormat_None, 31), u"1.00e+300");

    double value = 0;
    EXPECT_TRUE(StringToNumber(u"-1.5e3", value));
    EXPECT_EQ(value, -1500.0);
    EXPECT_TRUE(StringToNumber(u" +2.25 ", value, kNumberParse_SkipBlanks));
    EXPECT_EQ(value, 2.25);
    // The locale is process-wide, so later tests would inherit the change.
    std::setlocale(LC_NUMERIC, previous.c_str());
}

TEST(StringConversion, ParsersRejectWhatIsNoNumber)
{
    // A value no case would produce, to show that a failed parse leaves the target alone.
    double value = 7;
    // Includes a non-ASCII digit, U+0661, and 1e999, which is too large for a double.
    for (UTF16String const text : {u"", u"1,5", u" 1", u"1x", u"+-1", u"\u0661", u"1e999"}) {
        EXPECT_FALSE(StringToNumber(text, value)) << UTF16toStdString(text);
    }
    EXPECT_EQ(value, 7);
    std::int32_t integer = 0;
    // One above the largest 32-bit value is refused, while the smallest one below still fits.
    EXPECT_FALSE(StringToNumber(u"2147483648", integer));
    EXPECT_TRUE(StringToNumber(u"-2147483648", integer));
    EXPECT_EQ(integer, -2147483647 - 1);
    // The form that returns the value gives 0 when there is no number.
    EXPECT_EQ(StringToNumber(u"abc", kNumberParse_SkipBlanks), 0.0);
    EXPECT_EQ(StringToNumber(u" 3.5", kNumberParse_SkipBlanks), 3.5);
}

}  // namespace
