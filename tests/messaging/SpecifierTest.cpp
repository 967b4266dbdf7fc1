/*
 * Tests the text form app_instance-version-locale#suffix: splitting it into parts, lowering it,
 * changing one part and composing it from five. Construction lowers the text and splits it; the
 * setters and compose build text from parts and leave out the separator of an empty one. Only
 * construction changes letter case.
 */
#include "MessagingTestSupport.h"
#include "TressilTalkSpecifier.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using messaging_test::str;
using Specifier = VlObjects::TressilTalk::Specifier;

TEST(Specifier, GrammarSplitsTheParts)
{
    // The suffix starts at the first # and keeps later ones, and hyphens after it don't split
    // anything. An underscore opens the instance only before the first hyphen, so "a-b_c" has the
    // locale "b_c", while "app_2_3-1.0" has the instance "2_3".
    const struct {
        const char* text;
        const char* app;
        const char* instance;
        // A part after a hyphen is the version if it starts with a digit and otherwise the locale.
        // "app-1-en-gb#a#b" loses the suffix "a#b" first, then gives app, version 1 and the
        // remaining "en-gb", whose own hyphen stays.
        const char* version;
        const char* locale;
        const char* suffix;
    } cases[] = {
        {"kod_2-19.0-en_us#thread", "kod", "2", "19.0", "en_us", "thread"},
        {"srdhoardex-19.0", "srdhoardex", "", "19.0", "", ""},
        {"vorlangkit-en-gb", "vorlangkit", "", "", "en-gb", ""},
        {"app#t-1", "app", "", "", "", "t-1"},
        {"app_3#x", "app", "3", "", "", "x"},
        {"app-en_us", "app", "", "", "en_us", ""},
        {"app-1-en", "app", "", "1", "en", ""},
        {"app-en", "app", "", "", "en", ""},
        {"app-1", "app", "", "1", "", ""},
        {"app-1-en-gb#a#b", "app", "", "1", "en-gb", "a#b"},
        {"app_2_3-1.0", "app", "2_3", "1.0", "", ""},
        {"app-", "app", "", "", "", ""},
        {"app-#s", "app", "", "", "", "s"},
        {"app_", "app", "", "", "", ""},
        {"_5", "", "5", "", "", ""},
        {"#only", "", "", "", "", "only"},
        {"a-b_c", "a", "", "", "b_c", ""},
        {"app-1.0-", "app", "", "1.0", "", ""},
        {"", "", "", "", "", ""},
    };
    for (const auto& c : cases) {
        const Specifier specifier(c.text, false);
        // The text is kept as given even where a separator has nothing behind it: "app-" stays
        // "app-", though its parts other than the name are empty.
        EXPECT_EQ(str(specifier), c.text);
        EXPECT_EQ(str(specifier.appName()), c.app) << c.text;
        EXPECT_EQ(str(specifier.instance()), c.instance) << c.text;
        EXPECT_EQ(str(specifier.version()), c.version) << c.text;
        EXPECT_EQ(str(specifier.locale()), c.locale) << c.text;
        EXPECT_EQ(str(specifier.suffix()), c.suffix) << c.text;
    }
}

TEST(Specifier, TextIsLoweredAndBoundedInLength)
{
    EXPECT_EQ(str(Specifier("KOD-19.0", false)), "kod-19.0");
    EXPECT_EQ(str(Specifier("KOD_2-19.0-EN_US#Thread", true)), "kod_2-19.0-en_us#thread");
    // Only ASCII letters change.
    EXPECT_EQ(str(Specifier("\xC3\x84PP-1", false)), "\xC3\x84pp-1");
    // A null pointer is accepted and gives an empty specifier.
    EXPECT_EQ(str(Specifier(nullptr, false)), "");

    // 255 characters is the longest text taken. One more gives an empty specifier, not a shortened
    // one, whichever flag is passed.
    const std::string longest(255, 'A');
    EXPECT_EQ(str(Specifier(longest.c_str(), false)), std::string(255, 'a'));
    const std::string tooLong(256, 'a');
    EXPECT_EQ(Specifier(tooLong.c_str(), false).length(), 0);
    EXPECT_EQ(Specifier(tooLong.c_str(), true).length(), 0);
}

TEST(Specifier, SettersRebuildInGrammarOrderWithoutLowering)
{
    enum Part { kApp, kInstance, kSuffix };
    // A new part goes to its place in the grammar, so instance 2 lands before the version in
    // "app_2-1.0-en". An empty value removes the part with its separator, but clearing the name
    // leaves the rest, as in "-1-de". "Other" and "Ping" keep their capitals.
    const struct {
        const char* start;
        Part part;
        const char* value;
        const char* expected;
    } cases[] = {
        {"app-1.0#thread", kSuffix, "", "app-1.0"},
        {"app-1.0-en", kInstance, "2", "app_2-1.0-en"},
        {"app_2-1.0-en", kInstance, "", "app-1.0-en"},
        {"app_2-1.0-en#s", kApp, "Other", "Other_2-1.0-en#s"},
        {"app", kSuffix, "Ping", "app#Ping"},
        {"app-en#s", kInstance, "7", "app_7-en#s"},
        {"", kApp, "app", "app"},
        {"app-1-de", kApp, "", "-1-de"},
    };
    for (const auto& c : cases) {
        Specifier specifier(c.start, false);
        const VlObjects::SoString value(c.value);
        // Starts as false, so a part that the switch doesn't handle fails the check below.
        bool answer = false;
        switch (c.part) {
        case kApp:
            answer = specifier.setAppName(value);
            break;
        case kInstance:
            answer = specifier.setInstance(value);
            break;
        case kSuffix:
            answer = specifier.setSuffix(value);
            break;
        }
        EXPECT_TRUE(answer);
        EXPECT_EQ(str(specifier), c.expected) << c.start << " / " << c.value;
    }
}

TEST(Specifier, ComposeSkipsEmptyParts)
{
    using VlObjects::SoString;
    EXPECT_EQ(str(Specifier::compose(SoString("a"), SoString("1"), SoString("2.0"), SoString("en"), SoString("t"))),
        "a_1-2.0-en#t");
    // The missing instance, version and suffix take their separators with them, which leaves a
    // single hyphen between name and locale.
    EXPECT_EQ(str(Specifier::compose(SoString("a"), SoString(), SoString(), SoString("en"), SoString())), "a-en");
}

}  // namespace
