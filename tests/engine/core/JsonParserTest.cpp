#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Json.h"
#include "engine/core/JsonParser.h"

namespace {

using namespace Engine;

// Same shape, same kind of every number (unsigned, signed, double) with the same bits,
// and object keys in the same order.
bool SameDocument(const Json& a, const Json& b) {
    if (a.type() != b.type() || a.size() != b.size())
        return false;
    if (a.is_object()) {
        for (auto left = a.begin(), right = b.begin(); left != a.end(); ++left, ++right)
            if (left.key() != right.key() || !SameDocument(left.value(), right.value()))
                return false;
        return true;
    }
    if (a.is_array()) {
        for (std::size_t i = 0; i < a.size(); ++i)
            if (!SameDocument(a[i], b[i]))
                return false;
        return true;
    }
    if (a.is_number_float())
        return std::bit_cast<std::uint64_t>(a.get<double>()) == std::bit_cast<std::uint64_t>(b.get<double>());
    return a == b;
}

std::optional<Json> GeneralParse(const std::string& text, std::string& error) {
    try {
        return Json::parse(text);
    } catch (const Json::exception& failure) {
        error = failure.what();
        return std::nullopt;
    }
}

std::string Nested(int depth) {
    return std::string(depth, '[') + std::string(depth, ']');
}

TEST(JsonParserTest, BuildsTheDocumentTheGeneralParserBuilds) {
    const std::vector<std::string> texts = {
        R"({"SongName":"Bench","DurationNote":0.6,"eventList":[{"StartTime":2.0,"EndTime":2.25}]})",
        " \t\r\n{ \"a\" : [ 1 , 2 ] , \"b\" : { } } \n",
        "[]",
        "{}",
        R"([[],{},[{}],{"a":[]}])",
        "1",
        "  -12.5e3  ",
        R"("top")",
        "true",
        "null",
        // A repeated key keeps its first place and takes the last value.
        R"({"a":1,"b":2,"a":3})",
        R"({"a":{"x":1},"b":0,"a":[2]})",
        // Whole numbers are unsigned unless written with a minus; out of range they are doubles.
        "[0,-0,1,-1,18446744073709551615,18446744073709551616,-9223372036854775808,-9223372036854775809]",
        "[0.1,-0.0,1e2,1E+2,2.5e-3,1e-2,123456789.123456789,3.4028234663852886e38,1.7976931348623157e308]",
        R"(["\"\\\/\b\f\n\r\t","\u0041\u00e9\u00E9\u20ac\ud83d\ude00","a\u0000b"])",
        "[\"é€😀\", \"\xF4\x8F\xBF\xBF\", \"\xEF\xBF\xBF\"]",
        R"({"a key longer than any short string":"and a value longer than any short string"})",
        Nested(100),
    };
    for (const std::string& text : texts) {
        std::optional<Json> direct = JsonParser::Parse(text);
        ASSERT_TRUE(direct) << text.substr(0, 80);
        EXPECT_TRUE(SameDocument(*direct, Json::parse(text))) << text.substr(0, 80);
    }
    // Nesting is kept on the heap, so no depth a text can reach exhausts the stack.
    EXPECT_TRUE(JsonParser::Parse(Nested(1'000'000)));
}

// Errors, and the few valid texts the direct parser does not take on, reach the general
// parser: the result and the error's wording are the general parser's.
TEST(JsonParserTest, LeavesErrorsAndRareFormsToTheGeneralParser) {
    const std::vector<std::string> texts = {
        "\xEF\xBB\xBF{\"a\":1}",
        "1e-400",
        "1e400",
        "",
        " ",
        "[1,]",
        R"({"a":1,})",
        "{,}",
        "[1 2]",
        R"({"a" 1})",
        "{1:2}",
        "[1]]",
        "[",
        "{",
        "]",
        "1 2",
        "01",
        "-01",
        "-",
        "1.",
        ".5",
        "+1",
        "1e",
        "1e+",
        "tru",
        "truex",
        "nul",
        "NaN",
        "Infinity",
        "// note\n1",
        std::string("[1,2]\0", 6),
        R"("open)",
        R"("\x")",
        R"("\u12")",
        R"("\uDC00")",
        R"("\uD800")",
        R"("\uD800\u0041")",
        "\"\x01\"",
        "\"\x80\"",
        "\"\xC0\xAF\"",
        "\"\xC2\"",
        "\"\xE0\x80\x80\"",
        "\"\xED\xA0\x80\"",
        "\"\xE2\x82\"",
        "\"\xF0\x80\x80\x80\"",
        "\"\xF4\x90\x80\x80\"",
        "\"\xF5\x80\x80\x80\"",
    };
    for (const std::string& text : texts) {
        EXPECT_FALSE(JsonParser::Parse(text)) << text;
        std::string expectedError;
        const std::optional<Json> expected = GeneralParse(text, expectedError);
        std::string error;
        const std::optional<Json> parsed = ParseJson(text, &error);
        ASSERT_EQ(parsed.has_value(), expected.has_value()) << text;
        if (expected)
            EXPECT_TRUE(SameDocument(*parsed, *expected)) << text;
        else
            EXPECT_EQ(error, expectedError) << text;
    }
}

} // namespace
