/*
 * Checks the messaging helpers that take text apart or build it: option strings, diagnostics
 * lines, launch queue names, free instance names and clock strings. Each test walks a table of
 * inputs paired with expected answers, and most print the failing input. The two local helpers
 * turn the library's strings and pointer vectors into standard ones, which gtest can compare and
 * print. The instance and time tests set environment variables first, because the answers they
 * expect depend on them.
 */
#include "TressilTalkClock.h"
#include "TressilTalkInfoLine.h"
#include "TressilTalkLaunchParameters.h"
#include "TressilTalkUtils.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

using VlObjects::SoString;

namespace {

std::string str(const SoString& text)
{
    return std::string(text.text(), static_cast<std::size_t>(text.length()));
}

// Parses text into out, copies the words for comparison and then empties out, so the caller gets
// it back with no entries. The parser's own count goes to answer.
std::vector<std::string> options(const char* text, VlObjects::SoVector<SoString>& out, int& answer)
{
    answer = TressilTalkUtils::parseOptions(SoString(text), out);
    std::vector<std::string> words;
    for (long i = 0; i < out.count(); ++i)
        words.push_back(str(*out.at(i)));
    // The vector holds plain pointers, so each word is taken off the front and deleted; a null
    // from removeAt ends the loop.
    while (SoString* word = out.removeAt(0))
        delete word;
    return words;
}

}  // namespace

TEST(MessagingUtils, ParseOptionsSplitsAtEveryRunOfDelimiters)
{
    using Words = std::vector<std::string>;
    struct Case {
        const char* text;
        Words words;
    } const cases[] = {
        {"-specifier kod-19.0 -instance=2", {"-specifier", "kod-19.0", "-instance", "2"}},
        {"  ;;a==b::  ", {"a", "b"}},
        {"", {}},
        {"-name='a b'", {"-name", "a", "b"}},  // quotes group nothing
        {"x\"y\":z;w", {"x", "y", "z", "w"}},
    };
    for (const auto& c : cases) {
        VlObjects::SoVector<SoString> out;
        // Starts at a value no case expects, so even the empty text has to set its 0.
        int answer = -1;
        EXPECT_EQ(options(c.text, out, answer), c.words) << c.text;
        EXPECT_EQ(answer, int(c.words.size())) << c.text;
    }
    // The answer counts what out holds in the end, earlier entries too.
    VlObjects::SoVector<SoString> out;
    // One entry before the call plus two parsed words make 3. It must come from new, since
    // options() deletes it with the others.
    out.append(new SoString("earlier"));
    int answer = 0;
    options("one two", out, answer);
    EXPECT_EQ(answer, 3);
}

TEST(MessagingUtils, ParseInfoLineReadsOneDiagnosticsLine)
{
    // The flag must be exactly 0 or 1, so 2 and 10 are refused. Path and label may not be empty,
    // but the value may, and text after the value's semicolon is skipped.
    struct Case {
        const char* line;
        bool read;
        const char* path;
        bool children;
        const char* label;
        const char* value;
        const char* rest;  // where the answer points
    } const cases[] = {
        {"a/b;1;Node;;\nnext", true, "a/b", true, "Node", "", "next"},
        {"a;0;Label;value;\n", true, "a", false, "Label", "value", ""},
        {"a;0;Label;open value", true, "a", false, "Label", "open value", ""},
        {"a;0;Label;v;w;", true, "a", false, "Label", "v", ""},
        {"a;2;Label;v;", false, "", false, "", "", nullptr},
        {"a;10;Label;v;", false, "", false, "", "", nullptr},
        {";0;Label;v;", false, "", false, "", "", nullptr},
        {"a;0;;v;", false, "", false, "", "", nullptr},
        {"no fields", false, "", false, "", "", nullptr},
        {"a;0\n;Label;v;", false, "", false, "", "", nullptr},  // the fields end with the line
        {"a;0;Label", false, "", false, "", "", nullptr},
        {"", false, "", false, "", "", nullptr},
    };
    for (const auto& c : cases) {
        SoString path("x"), label("x"), value("x");
        // Starts as the opposite of the expected flag, as the strings start at "x", so an output
        // left unwritten fails the row.
        bool children = !c.children;
        const char* answer = TressilTalkUtils::parseInfoLine(c.line, path, label, value, children);
        EXPECT_EQ(answer != nullptr, c.read) << c.line;
        if (!c.read || answer == nullptr)
            continue;
        EXPECT_STREQ(answer, c.rest) << c.line;
        EXPECT_EQ(str(path), c.path) << c.line;
        EXPECT_EQ(children, c.children) << c.line;
        EXPECT_EQ(str(label), c.label) << c.line;
        EXPECT_EQ(str(value), c.value) << c.line;
    }
}

TEST(MessagingUtils, LaunchQueueNameKeepsApplicationVersionAndLocale)
{
    // The first row loses "_2" and "#thread" and becomes lower case, yet the underscore in "en_us"
    // stays.
    struct Case {
        const char* specifier;
        const char* name;
    } const cases[] = {
        {"KOD_2-19.0-en_us#thread", "kod-19.0-en_us#launchparams"},
        {"srdhoardex-19.0", "srdhoardex-19.0#launchparams"},
        {"vorlangkit-en-gb", "vorlangkit-en-gb#launchparams"},
        {"app_3", "app#launchparams"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(str(TressilTalkUtils::getLaunchMsgQueueName(SoString(c.specifier))), c.name) << c.specifier;
}

TEST(MessagingUtils, NextAppInstanceIsTheFirstNameWithoutAFile)
{
    const char* tmp = std::getenv("TMPDIR");
    std::string folder = std::string(tmp ? tmp : "/tmp") + "/launch.XXXXXX";
    ASSERT_NE(mkdtemp(folder.data()), nullptr);
    setenv("VN_LAUNCH_FOLDER", folder.c_str(), 1);
    // With kod and kod_1 present the next free name is kod_2; srd_1 alone leaves plain srd free.
    for (const char* file : {"kod", "kod_1", "srd_1"})
        std::ofstream(folder + "/" + file) << "x";
    std::ofstream(std::string(folder).append("/../escaped")) << "x";
    struct Case {
        const char* name;
        const char* instance;
    } const cases[] = {
        {"free", "free"},
        {"kod", "kod_2"},
        {"srd", "srd"},
        // Names that could lead out of the folder are refused.
        {"../escaped", ""},
        {"a/b", ""},
        {"..", ""},
        {"x..y", ""},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(str(TressilTalkUtils::getNextAppInstance(SoString(c.name))), c.instance) << c.name;
    unsetenv("VN_LAUNCH_FOLDER");
}

TEST(MessagingUtils, TimeStringIsLocalHoursMinutesSeconds)
{
    // Fixes the zone so the expected texts hold on any machine: 47109 is 13 * 3600 + 5 * 60 + 9.
    setenv("TZ", "UTC", 1);
    tzset();
    struct Case {
        long seconds;
        const char* text;
    } const cases[] = {{47109, "13:05:09"}, {0, "00:00:00"}, {86399, "23:59:59"}};
    for (const auto& c : cases)
        EXPECT_EQ(str(TressilTalkUtils::getTimeString(&c.seconds)), c.text);
    // Now: two digits each for hours, minutes and seconds.
    const std::string now = str(TressilTalkUtils::getTimeString(nullptr));
    // Stops the test on a wrong length, since the checks below index up to position 7.
    ASSERT_EQ(now.size(), 8u) << now;
    for (std::size_t i : {0u, 1u, 3u, 4u, 6u, 7u})
        EXPECT_TRUE(now[i] >= '0' && now[i] <= '9') << now;
    EXPECT_TRUE(now[2] == ':' && now[5] == ':') << now;
}
