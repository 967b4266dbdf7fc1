/*
 * Checks the text that file and dynamic script sources hand out, without running it in an engine.
 * Both kinds put their arguments in place of %1, %2 and so on, but a file source reads its file at
 * each request and cuts the text at the first NUL, while a dynamic source keeps its text whole.
 * ContentsOf does the asking for both and shows whether a failed request touched the caller's
 * text.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "EntryFixture.h"
#include "FileScript.h"
#include "ScriptFactories.h"
#include "ScriptResults.h"
#include "kelcore/utility/StringConversion.h"

namespace entrytest {
namespace {

using kelcore::UTF16String;
using kelcore::utility::CoercedVector;
using kelcore::utility::UTF8to16;

// The text starts with a marker, so a caller can tell a source that wrote nothing from one that
// gave an empty text. EXPECT_EQ is used because the ASSERT forms cannot stand in a function that
// returns a value.
UTF16String ContentsOf(VN::ScriptObject const& script, kelcore::Result expected = VN::kResult_Success)
{
    UTF16String text = u"untouched";
    EXPECT_EQ(script->GetScriptContents(text), expected);
    return text;
}

struct FileCase {
    char const* name;
    // A std::string built with an explicit length, so a case can hold bytes past a NUL.
    std::string bytes;
    std::vector<UTF16String> arguments;
    UTF16String expected;
};

TEST(FileScriptTest, YieldsTheFileTextUpToItsFirstNulWithTheArgumentsPutIn)
{
    TempFolder folder;
    // With arguments a and b, "f(%2, %1);" turns into "f(b, a);": the number picks the argument,
    // not the position. Both NUL cases count 9 bytes, the NUL among them. The malformed literal is
    // split in two because a hex escape would otherwise take the b as a further digit.
    std::vector<FileCase> const cases = {
        {"no arguments leave placeholders", "say('%1');", {}, u"say('%1');"},
        {"arguments in their placeholders", "f(%2, %1);", {u"a", u"b"}, u"f(b, a);"},
        {"nul ends the text", std::string("one;\0two;", 9), {}, u"one;"},
        {"nul before placeholders", std::string("x='%1'\0%1", 9), {u"v"}, u"x='v'"},
        {"utf-8 beyond ascii", "h\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", {}, u"h\u00E9\u20AC\U0001F600"},
        {"malformed utf-8 goes on",
            "a\xFF"
            "b",
            {},
            u"a\uFFFD"
            "b"},
        {"empty file", "", {u"unused"}, u""},
    };
    for (FileCase const& c : cases) {
        std::string const path = folder.Write("case.js", c.bytes);
        EXPECT_EQ(ContentsOf(VN::CreateFileScriptObject(UTF8to16(path), c.arguments)), c.expected) << c.name;
    }
}

TEST(FileScriptTest, RereadsTheFileOnEveryRun)
{
    TempFolder folder;
    std::string const path = folder.Write("changing.js", "first(%1);");
    // The one script object serves both requests: it keeps the path and the arguments, but not the
    // file's text.
    VN::ScriptObject const script = VN::CreateFileScriptObject(path, CoercedVector<UTF16String> {u"1"});
    EXPECT_EQ(ContentsOf(script), u"first(1);");
    folder.Write("changing.js", "second(%1);");
    EXPECT_EQ(ContentsOf(script), u"second(1);");
}

TEST(FileScriptTest, AFileThatIsNotThereOrCannotBeReadGivesFileMissingAndLeavesTheTextAlone)
{
    TempFolder folder;
    std::string const existing = folder.Write("real.js", "1;");
    struct Case {
        char const* name;
        UTF16String path;
    };
    // If the path were cut at its NUL it would name real.js and succeed. /proc/self/mem can be
    // opened, but reading from its start fails, which tests the read separately from the open.
    std::vector<Case> cases = {
        {"missing", UTF8to16(folder.Path() + "/none.js")},
        {"empty path", u""},
        {"a folder", UTF8to16(folder.Path())},
        {"nul inside names no file", UTF8to16(existing) + UTF16String(1, u'\0') + u"x"},
        {"exists, every read fails", u"/proc/self/mem"},
    };
    std::string const locked = folder.Write("locked.js", "1;");
    ::chmod(locked.c_str(), 0);
    // Permission bits do not stop a privileged user, so the case is added only where the file
    // really cannot be read.
    if (::access(locked.c_str(), R_OK) != 0)
        cases.push_back({"exists, not readable", UTF8to16(locked)});

    for (Case const& c : cases) {
        VN::ScriptObject const script = VN::CreateFileScriptObject(c.path, {});
        // Asked twice, so that a first failure does not change the answer to the second.
        for (int run = 0; run < 2; ++run)
            EXPECT_EQ(ContentsOf(script, VN::kResult_ScriptFileMissing), u"untouched") << c.name << ", run " << run;
    }
}

TEST(DynamicScriptTest, YieldsTheSameTextEveryTimeWithTheArgumentsPutIn)
{
    struct Case {
        char const* name;
        UTF16String text;
        std::vector<UTF16String> arguments;
        UTF16String expected;
    };
    // Placeholders are replaced in one pass: in "[%1, %2]" the inserted "%2" stays, giving "[%2,
    // b]" and not "[b, b]".
    std::vector<Case> const cases = {
        {"no arguments", u"a('%1')", {}, u"a('%1')"},
        {"arguments", u"%1 + %2 + %1", {u"x", u"y"}, u"x + y + x"},
        {"inserted text is not scanned again", u"[%1, %2]", {u"%2", u"b"}, u"[%2, b]"},
        {"nul is kept here", UTF16String(u"a\0b", 3), {}, UTF16String(u"a\0b", 3)},
    };
    for (Case const& c : cases) {
        VN::ScriptObject const script = VN::CreateDynamicScriptObject(c.text, c.arguments);
        EXPECT_EQ(ContentsOf(script), c.expected) << c.name;
        EXPECT_EQ(ContentsOf(script), c.expected) << c.name << ", again";
    }
}

TEST(DynamicScriptTest, Utf8FormsYieldTheTextOfTheirUtf16Forms)
{
    std::string const text = "t\xC3\xA9xt(%1, %2)";
    std::vector<std::string> const arguments = {"\xE2\x82\xAC", "\xF0\x9F\x98\x80"};
    VN::ScriptObject const fromUtf8 = VN::CreateDynamicScriptObject(text, arguments);
    // Each argument is converted by itself, and the last one takes two UTF-16 units, so both forms
    // must agree beyond single units as well.
    VN::ScriptObject const fromUtf16 = VN::CreateDynamicScriptObject(
        UTF8to16(text), CoercedVector<UTF16String> {UTF8to16(arguments[0]), UTF8to16(arguments[1])});
    EXPECT_EQ(ContentsOf(fromUtf8), u"t\u00E9xt(\u20AC, \U0001F600)");
    EXPECT_EQ(ContentsOf(fromUtf8), ContentsOf(fromUtf16));
}

}  // namespace
}  // namespace entrytest
