// The reader of outside JSON: what it reads, the size and nesting limits, and errors that say what and
// where without quoting the text.
#include "engine/json_reader.h"

#include <gtest/gtest.h>

#include <string>

using namespace engine;

namespace {

TEST(JsonReader, ReadsWhatTheParserReads) {
    const std::string text =
        R"({"a": [1, -2, 2.5, "x\u00e9", true, null, {}], "b": {"c": 18446744073709551615}})";
    JsonResult read = ReadJson(text);
    ASSERT_TRUE(read.ok()) << read.error;
    // The library's own parser serves as the reference, so the reader's limits and error handling
    // must not alter what a valid text yields.
    EXPECT_EQ(read.value, nlohmann::json::parse(text));
}

TEST(JsonReader, AFaultSaysWhatAndWhereAndNeverQuotesTheText) {
    struct Case {
        const char* label;
        std::string text;
        const char* error;  // the whole error text
    };
    // Columns count from 1 and point at the character where reading failed: in "  trux}" the x is
    // the sixth. For the string without an end it is one past the last character, 22 after 21
    // characters. 1e999 is well formed but exceeds the range of a double.
    const Case cases[] = {
        {"empty", "",
         "not valid JSON at line 1, column 1: syntax error while parsing value - unexpected end of "
         "input; expected '[', '{', or a literal"},
        {"a bad literal on line 2", "{\"a\":\n  trux}",
         "not valid JSON at line 2, column 6: syntax error while "
         "parsing value - invalid literal"},
        {"a string that does not end", R"({"pass": "SECRET-6f1c)",
         "not valid JSON at line 1, column 22: syntax "
         "error while parsing value - invalid string: "
         "missing closing quote"},
        {"text after the value", R"({} {"x": 1})",
         "not valid JSON at line 1, column 4: syntax error while "
         "parsing value - unexpected '{'; expected end of input"},
        {"a number too large", "[1, 1e999]", "not valid JSON at line 1, column 9: a number out of range"},
        {"not UTF-8", "[\"\xff\"]",
         "not valid JSON at line 1, column 3: syntax error while parsing value - "
         "invalid string: ill-formed UTF-8 byte"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        JsonResult read = ReadJson(c.text);
        EXPECT_FALSE(read.ok());
        // A failed read hands back null, not the part that was read before the fault.
        EXPECT_TRUE(read.value.is_null());
        EXPECT_EQ(read.error, c.error);
        // The marker word occurs in the text of one case; there this shows that the string being
        // read does not leak into the message.
        EXPECT_EQ(read.error.find("SECRET"), std::string::npos);
    }
    // The kind of file, its quoted name and the reader's error are joined into one message.
    EXPECT_EQ(JsonFault("Scene file", "level.json", "not valid JSON"),
              "Scene file 'level.json': not valid JSON");
}

TEST(JsonReader, RefusesTextsPastTheLimitsBeforeBuildingThem) {
    // Wraps the inner text in the given number of arrays, so with one-character brackets the inner
    // text starts at column levels + 1.
    auto nested = [](int levels, const std::string& inside) {
        return std::string(size_t(levels), '[') + inside + std::string(size_t(levels), ']');
    };
    struct Case {
        const char* label;
        std::string text;
        JsonLimits limits;
        const char* error;  // "" when read
    };
    // A scalar counts as a level of its own. 511 arrays around a 1 put it at level 512, which is
    // allowed, while 512 arrays put it at level 513, refused at column 513. An empty array inside
    // 511 others is still level 512. Under the limit of 3, the object, array and inner object use
    // up the levels and the 1 at column 14 is the fourth.
    const Case cases[] = {
        {"a value at the deepest level", nested(kMaxJsonDepth - 1, "1"), {}, ""},
        {"an empty array at the deepest level", nested(kMaxJsonDepth, ""), {}, ""},
        {"a value one level deeper",
         nested(kMaxJsonDepth, "1"),
         {},
         "nested deeper than 512 levels at line 1, column 513"},
        {"an array one level deeper",
         nested(kMaxJsonDepth + 1, ""),
         {},
         "nested deeper than 512 levels at line 1, column 513"},
        {"brackets in strings do not count", R"([["[[[[", {"{{": "]]"}]])", {kMaxJsonBytes, 4}, ""},
        {"a small limit",
         R"({"a": [{"b": 1}]})",
         {kMaxJsonBytes, 3},
         "nested deeper than 3 levels at line 1, column 14"},
        // Far deeper than the stack would take if anything walked it.
        {"a hundred thousand levels",
         std::string(100000, '['),
         {},
         "nested deeper than 512 levels at line 1, column 513"},
        {"one byte too long", "[1234567]", {8, kMaxJsonDepth}, "larger than 8 bytes (9)"},
        {"as long as allowed", "[123456]", {8, kMaxJsonDepth}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        JsonResult read = ReadJson(c.text, c.limits);
        EXPECT_EQ(read.error, c.error);
        // A successful read must give a value and a failed one null. This equality can be checked
        // because no text in the table is the literal null, which would be read without error and
        // still be null.
        EXPECT_EQ(read.ok(), !read.value.is_null());
    }
}

}  // namespace
