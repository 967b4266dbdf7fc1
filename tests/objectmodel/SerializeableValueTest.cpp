// The text forms of the typed values the data files hold, and assignment between them.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "mk/SerializeableValue.h"
#include "mk/XmlText.h"

namespace objectmodeltest {
namespace {

TEST(SerializeableValueTest, NumbersAreWrittenInTheirShortestDecimalForm)
{
    struct Case {
        float value;
        char const* text;
    };
    // The texts carry up to twelve significant digits without trailing zeros, so the rounding of
    // the float itself shows: 3.7f is really about 3.7000000477 and is written 3.70000004768.
    Case const floats[] = {{0.5f, "0.5"}, {1.0f, "1"}, {3.7f, "3.70000004768"}, {-2.5e-7f, "-2.49999999369e-07"},
        {1e20f, "1.00000002004e+20"}};
    for (Case const& c : floats)
        EXPECT_EQ(MK::SerializeableValue<float>(c.value).ToUTF8String(), c.text) << c.text;
    EXPECT_EQ(MK::SerializeableValue<long long>(-5).ToUTF8String(), "-5");
    EXPECT_EQ(MK::SerializeableValue<long long>(1270080000000).ToUTF8String(), "1270080000000");
}

TEST(SerializeableValueTest, AValueTakesOnlyAValueOfItsOwnTag)
{
    MK::SerializeableValue<long long> ticks(1);
    // The value 1LL << 40 does not fit in 32 bits, so a narrowing anywhere on the way would show.
    ticks.Assign(MK::SerializeableValue<long long>(1LL << 40));
    EXPECT_EQ(ticks.GetValue(), 1LL << 40);
    EXPECT_THROW(ticks.Assign(MK::SerializeableValue<float>(1.0f)), MK::exSerializeableTypeMismatch);
    // The caller owns the clone. Its text is still 1LL << 40, which also shows that the refused
    // float assignment above left the value alone.
    std::unique_ptr<MK::SerializeableValueBase> const copy(ticks.Clone());
    EXPECT_EQ(copy->GetTypeTag(), 7u);
    EXPECT_EQ(copy->ToUTF8String(), std::to_string(1LL << 40));
    EXPECT_TRUE(ticks.Assign("-12"));
    EXPECT_EQ(ticks.GetValue(), -12);
    // The whole text has to be a number; trailing characters make the assignment return false,
    // where a wrong type throws.
    EXPECT_FALSE(ticks.Assign("12x"));
}

TEST(SerializeableValueTest, CharactersXmlCannotHoldAreReplaced)
{
    std::string const replacement = "\xEF\xBF\xBD";
    struct Case {
        std::string text;
        std::string expected;
    };
    // The length 3 keeps the zero byte inside the string. A cut sequence gives one replacement,
    // while the overlong form gives one for each of its two bytes. Well-formed sequences of two
    // and four bytes pass unchanged.
    Case const cases[] = {
        {"tab\tline\ncr\r", "tab\tline\ncr\r"},
        {std::string("a\0b", 3), "a" + replacement + "b"},
        {"\x01\x1F", replacement + replacement},
        {"\xEF\xBF\xBE", replacement},            // U+FFFE
        {"\xC3", replacement},                    // cut sequence
        {"\xC0\xAF", replacement + replacement},  // overlong form
        {"\xF0\x9F\x8E\xAC h\xC3\xA9", "\xF0\x9F\x8E\xAC h\xC3\xA9"},
    };
    for (Case const& c : cases)
        EXPECT_EQ(MK::ToXmlText(c.text), c.expected) << c.expected;
}

}  // namespace
}  // namespace objectmodeltest
