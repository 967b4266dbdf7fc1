/*
 * Checks the text JsonTextWriter produces, character for character, against literals with its
 * two-space indentation, and checks that numbers and texts JSON cannot carry raise
 * ProjectFileError. A table row pairs a name with a function that drives a writer; Written runs
 * that function on a fresh string and hands the string back. Both tests loop over their table with
 * EXPECT macros, so a failing row is reported by its name and the rows after it still run.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "model/JsonTextWriter.h"
#include "model/ProjectFile.h"

namespace {

using host::model::JsonTextWriter;
using host::model::ProjectFileError;

std::string Written(std::function<void(JsonTextWriter&)> const& write)
{
    // Declared before the writer that fills it, so the string outlives the writer.
    std::string text;
    JsonTextWriter out(text);
    write(out);
    return text;
}

TEST(JsonTextWriterTest, ValuesAreWrittenAsTheyReadBack)
{
    struct Case {
        char const* what;
        std::function<void(JsonTextWriter&)> write;
        std::string text;
    };
    Case const cases[] = {
        {"empty containers stay on one line",
            [](JsonTextWriter& out) {
                out.BeginObject();
                out.Key("a").BeginArray();
                out.EndArray();
                out.Key("b").BeginObject();
                out.EndObject();
                out.EndObject();
            },
            "{\n  \"a\": [],\n  \"b\": {}\n}"},
        {"nested entries indent by two",
            [](JsonTextWriter& out) {
                out.BeginArray();
                out.Number(std::int64_t {1});
                out.BeginObject();
                out.Member("x", false);
                out.EndObject();
                out.Null();
                out.EndArray();
            },
            "[\n  1,\n  {\n    \"x\": false\n  },\n  null\n]"},
        {"doubles: shortest text, whole ones keep .0",
            [](JsonTextWriter& out) {
                out.BeginArray();
                // 100.0 must not shrink to 100, which would look like an integer; -0.0 keeps its
                // sign, and 1e-7 comes out with a two-digit exponent as 1e-07.
                for (double number : {0.1, 100.0, -0.0, 1e-7, 1e300})
                    out.Number(number);
                out.EndArray();
            },
            "[\n  0.1,\n  100.0,\n  -0.0,\n  1e-07,\n  1e+300\n]"},
        {"integers at the ends of 64 bits",
            [](JsonTextWriter& out) {
                out.BeginArray();
                out.Number(std::numeric_limits<std::int64_t>::min());
                out.Number(std::numeric_limits<std::int64_t>::max());
                out.EndArray();
            },
            "[\n  -9223372036854775808,\n  9223372036854775807\n]"},
        {"quotes, backslashes and control characters are escaped, UTF-8 kept",
            [](JsonTextWriter& out) { out.Text(std::string("q\"b\\n\n\t\x01\x1f\xc3\xa9\xf0\x9f\x8e\xac", 15)); },
            "\"q\\\"b\\\\n\\n\\t\\u0001\\u001f\xc3\xa9\xf0\x9f\x8e\xac\""},
        {"a NUL in a text is escaped",
            [](JsonTextWriter& out) { out.Text(std::string("a\0b", 3)); }, "\"a\\u0000b\""},
    };
    for (Case const& c : cases)
        EXPECT_EQ(Written(c.write), c.text) << c.what;
}

// Refusal has to come as the exception while writing, not as odd text. Some rows sit just outside
// what is allowed: \xed\xa0\x80 would be U+D800, the first surrogate, and \xf4\x90\x80\x80 would
// be U+110000, one past the last code point.
TEST(JsonTextWriterTest, WhatWouldNotReadBackIsRefused)
{
    struct Case {
        char const* what;
        std::function<void(JsonTextWriter&)> write;
    };
    Case const cases[] = {
        {"NaN", [](JsonTextWriter& out) { out.Number(std::nan("")); }},
        {"infinity", [](JsonTextWriter& out) { out.Number(std::numeric_limits<double>::infinity()); }},
        {"a lone continuation byte", [](JsonTextWriter& out) { out.Text("\x80"); }},
        {"a sequence cut short", [](JsonTextWriter& out) { out.Text("a\xe2\x82"); }},
        {"an overlong form", [](JsonTextWriter& out) { out.Text("\xc0\xaf"); }},
        {"a surrogate", [](JsonTextWriter& out) { out.Text("\xed\xa0\x80"); }},
        {"beyond U+10FFFF", [](JsonTextWriter& out) { out.Text("\xf4\x90\x80\x80"); }},
        {"a key that is not UTF-8",
            [](JsonTextWriter& out) {
                out.BeginObject();
                out.Key("\xff");
            }},
    };
    for (Case const& c : cases)
        EXPECT_THROW(Written(c.write), ProjectFileError) << c.what;
}

}  // namespace
