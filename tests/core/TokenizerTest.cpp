/*
 * Checks how UTF-16 text is split at commas, with runs of separators merged and unmerged, by
 * comparing the token list with the expected parts.
 */
#include <gtest/gtest.h>

#include <vector>

#include "kelcore/utility/Tokenizer.h"

namespace {

using kelcore::UTF16String;
using kelcore::utility::Tokenizer;

TEST(Tokenizer, MergedSeparatorRunsCountOnceAndTrailingOnesAddNoPart)
{
    struct Case {
        UTF16String text;
        std::vector<UTF16String> parts;
    };
    // A leading run still yields one empty first part, so ",,1" gives "" and "1", while a trailing
    // run adds nothing. Empty text has no parts at all.
    Case const cases[] = {
        {u"1,0,0,1", {u"1", u"0", u"0", u"1"}},
        {u"1,0,0,1,", {u"1", u"0", u"0", u"1"}},
        {u"1,0,0,1,,,", {u"1", u"0", u"0", u"1"}},
        {u"1,,0,0,1", {u"1", u"0", u"0", u"1"}},
        {u",1,0,0", {u"", u"1", u"0", u"0"}},
        {u",,1", {u"", u"1"}},
        {u",", {u""}},
        {u" 0.5 ", {u" 0.5 "}},
        {u"", {}},
    };
    for (Case const& c : cases)
        EXPECT_EQ(Tokenizer(c.text, u",", true).Tokens(), c.parts);
    EXPECT_EQ(Tokenizer(u"1,,2", u",", false).Tokens(), (std::vector<UTF16String> {u"1", u"", u"2"}));
}

}  // namespace
