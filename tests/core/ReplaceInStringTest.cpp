#include <gtest/gtest.h>

#include "kelcore/utility/ReplaceInString.h"
#include "kelcore/utility/StringConversion.h"

namespace {

using kelcore::UTF16String;
using kelcore::utility::ReplaceInString;

TEST(ReplaceInString, PlaceholderTable)
{
    std::vector<UTF16String> const three {u"one", u"two", u"%1"};
    std::vector<UTF16String> twelve;
    for (int i = 1; i <= 12; ++i)
        twelve.push_back(u"a" + kelcore::utility::NumberToString(i));

    struct Case {
        UTF16String text;
        std::vector<UTF16String> const* args;
        UTF16String expected;
    };
    Case const cases[] = {
        {u"%1 and %2", &three, u"one and two"},
        {u"%2%1%2", &three, u"twoonetwo"},
        {u"%3", &three, u"%1"},                  // inserted text is not scanned again
        {u"%4 %0 % %x", &three, u"%4 %0 % %x"},  // out of range, zero, no digits: left alone
        {u"%12", &three, u"%12"},                // the whole number counts, not its first digit
        {u"%12", &twelve, u"a12"},
        {u"%1%", &three, u"one%"},
        {u"%%1", &three, u"%one"},  // '%%' is no escape
        {u"%01", &three, u"one"},
        {u"%99999999999999999999999", &three, u"%99999999999999999999999"},  // no overflow
        {u"", &three, u""},
    };
    for (Case const& c : cases) {
        EXPECT_EQ(ReplaceInString(c.text, *c.args), c.expected) << kelcore::utility::UTF16toStdString(c.text);
    }
}

TEST(ReplaceInString, EmptyListLeavesTextUnchanged)
{
    EXPECT_EQ(ReplaceInString(u"x %1 y", {}), u"x %1 y");
}

}  // namespace
