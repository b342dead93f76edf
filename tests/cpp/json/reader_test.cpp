/*
 * Tests read_json, which turns text into a JSON value or a JsonError, by matching accepted inputs
 * against their compact dump and rejected inputs against the exact display text of their error.
 * failure_text folds both outcomes into one string, so each rejection check is a single
 * comparison. Both parameterised suites take their gtest names from each case's name field. The
 * depth tests fix the nesting limit at 127 levels, and check that far deeper input fails at the
 * same column.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "json/reader.hpp"

namespace tarnquill::json {
namespace {

// Returns "accepted" on success, so a rejection case that is wrongly read shows that word in place
// of an error message.
std::string failure_text(std::string_view input) {
    const auto result = read_json(input);
    if (result) return "accepted";
    return result.error().display();
}

struct AcceptCase {
    std::string_view name;
    std::string_view input;
    std::string_view dump;  // the value written back compactly
};

// The dumps show the reader's rules. Keys come out sorted by byte value, with 'B' before 'a'. A
// repeated key keeps its last value. Escapes decode to UTF-8. Integers beyond the unsigned 64-bit
// range become doubles. -0 dumps as 0, while an exponent form dumps as a double, so 1e2 gives
// 100.0.
constexpr AcceptCase kAccepted[] = {
    {"Null", "null", "null"},
    {"TrueFalse", "[true,false]", "[true,false]"},
    {"SurroundingJsonSpace", " \t\r\n{} \t\r\n", "{}"},
    {"NestedValues", R"({"a":[1,-2,2.5,{"b":null}],"c":"d"})", R"({"a":[1,-2,2.5,{"b":null}],"c":"d"})"},
    {"KeysSortedByBytes", R"({"b":1,"B":2,"a":3})", R"({"B":2,"a":3,"b":1})"},
    {"RepeatedKeyKeepsLastValue", R"({"a":1,"a":2})", R"({"a":2})"},
    {"EscapesDecoded", R"(["\u00e9\n\"\\\/"])", "[\"\xC3\xA9\\n\\\"\\\\/\"]"},
    {"SurrogatePair", R"("\ud83d\ude00")", "\"\xF0\x9F\x98\x80\""},
    {"RawUtf8", "\"\xE2\x82\xAC\"", "\"\xE2\x82\xAC\""},
    {"ExponentAndNegativeZero", "[1e2,-0,0.5E-1]", "[100.0,0,0.05]"},
    {"HugeIntegerBecomesDouble", "[18446744073709551616]", "[1.8446744073709552e+19]"},
    {"TopLevelScalarThenSpace", "12 ", "12"},
};

class JsonAccepted : public ::testing::TestWithParam<AcceptCase> {};

TEST_P(JsonAccepted, ReadsValue) {
    const auto result = read_json(GetParam().input);
    // ASSERT ends the case here, because the dump below would otherwise read an absent value; the
    // streamed display names the error.
    ASSERT_TRUE(result.has_value()) << result.error().display();
    EXPECT_EQ(result->dump(), GetParam().dump);
}

// Each case's name becomes the test name, so names must be unique and use only letters, digits and
// underscores, as gtest demands.
INSTANTIATE_TEST_SUITE_P(All, JsonAccepted, ::testing::ValuesIn(kAccepted),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

struct RejectCase {
    std::string_view name;
    std::string_view input;
    std::string_view display;
};

constexpr RejectCase kRejected[] = {
    {"Empty", "", "EOF while parsing a value at line 1 column 0"},
    {"OnlySpace", "  \n ", "EOF while parsing a value at line 2 column 1"},
    {"BareWord", "x", "expected value at line 1 column 1"},
    {"CloseBracketFirst", "]", "expected value at line 1 column 1"},
    {"ByteOrderMark", "\xEF\xBB\xBF{}", "expected value at line 1 column 1"},
    {"TrailingLetter", "{} x", "trailing characters at line 1 column 4"},
    {"TrailingValue", "{}\n  {}", "trailing characters at line 2 column 3"},
    {"TrailingAfterNumber", "12x", "trailing characters at line 1 column 3"},
    {"TrailingNul", std::string_view("null\0", 5), "trailing characters at line 1 column 5"},
    {"NulAlone", std::string_view("\0", 1), "expected value at line 1 column 1"},
    {"NulInsteadOfValue", std::string_view("[1,\0]", 5), "expected value at line 1 column 4"},
    {"LeadingZero", "01", "invalid number at line 1 column 2"},
    {"LeadingZeroInArray", "[01]", "invalid number at line 1 column 3"},
    {"LeadingZeroNegative", "{\"a\":-00}", "invalid number at line 1 column 8"},
    {"ZeroThenSpaceThenDigit", "[0 1]", "expected `,` or `]` at line 1 column 4"},
    {"OpenArray", "[", "EOF while parsing a list at line 1 column 1"},
    {"ArrayAfterValue", "[1", "EOF while parsing a list at line 1 column 2"},
    {"ArrayAfterComma", "[1,", "EOF while parsing a value at line 1 column 3"},
    {"ArrayMissingComma", "[1 2]", "expected `,` or `]` at line 1 column 4"},
    {"ArrayTrailingComma", "[1,]", "trailing comma at line 1 column 4"},
    {"ArrayLeadingComma", "[,1]", "expected value at line 1 column 2"},
    {"ArrayNumberThenComma", "[1,x]", "expected value at line 1 column 4"},
    {"OpenObject", "{", "EOF while parsing an object at line 1 column 1"},
    {"ObjectAfterKey", "{\"a\"", "EOF while parsing an object at line 1 column 4"},
    {"ObjectAfterColon", "{\"a\":", "EOF while parsing a value at line 1 column 5"},
    {"ObjectAfterValue", "{\"a\":1", "EOF while parsing an object at line 1 column 6"},
    {"ObjectAfterComma", "{\"a\":1,", "EOF while parsing a value at line 1 column 7"},
    {"ObjectAfterCommaAndSpace", "{\"a\":1, \n", "EOF while parsing a value at line 2 column 0"},
    {"ObjectMissingColon", "{\"a\" 1}", "expected `:` at line 1 column 6"},
    {"ObjectNumberKey", "{1:2}", "key must be a string at line 1 column 2"},
    {"ObjectMissingComma", "{\"a\":1 \"b\":2}", "expected `,` or `}` at line 1 column 8"},
    {"ObjectTrailingComma", "{\"a\":1,}", "trailing comma at line 1 column 8"},
    {"ObjectBadValue", "{\"a\":?}", "expected value at line 1 column 6"},
    {"UnclosedString", "\"abc", "EOF while parsing a string at line 1 column 4"},
    {"UnclosedKey", "{\"ab", "EOF while parsing a string at line 1 column 4"},
    {"ControlInString", "[\"a\nb\"]", "control character (\\u0000-\\u001F) found while parsing a string at line 2 column 0"},
    {"BadEscape", R"(["\x"])", "invalid escape at line 1 column 4"},
    {"ShortUnicodeEscape", R"("\u12")", "invalid escape at line 1 column 6"},
    {"LoneSurrogate", R"("\ud800")", "invalid escape at line 1 column 8"},
    {"InvalidUtf8InString", "\"a\xFF\"", "invalid unicode code point at line 1 column 4"},
    {"InvalidUtf8ReportedAtClosingQuote", "[\"\xFF" "abc\\n\"]", "invalid unicode code point at line 1 column 9"},
    {"InvalidUtf8InKey", "{\"a\xFF\":1}", "invalid unicode code point at line 1 column 5"},
    {"InvalidUtf8ThenControl", "\"\xFF\tx\"", "control character (\\u0000-\\u001F) found while parsing a string at line 1 column 3"},
    {"InvalidUtf8ThenBadEscape", "\"\xFF\\q\"", "invalid escape at line 1 column 4"},
    {"InvalidUtf8Unclosed", "\"\xFF" "ab", "EOF while parsing a string at line 1 column 4"},
    {"TruncatedUtf8InString", "\"\xE2\x28\"", "invalid unicode code point at line 1 column 4"},
    {"TruncatedUtf8BeforeQuote", "\"\xE2\"", "invalid unicode code point at line 1 column 3"},
    {"InvalidUtf8OutsideString", "[\xFF]", "expected value at line 1 column 2"},
    {"MisspeltLiteral", "[trux]", "expected ident at line 1 column 5"},
    {"CutLiteral", "tru", "EOF while parsing a value at line 1 column 3"},
    {"Capitalised", "True", "expected value at line 1 column 1"},
    {"MinusAlone", "[-]", "invalid number at line 1 column 3"},
    {"DotWithoutDigit", "1.x", "invalid number at line 1 column 3"},
    {"CutExponent", "1e", "EOF while parsing a value at line 1 column 2"},
    {"NumberOverflow", "[1e999]", "number out of range at line 1 column 6"},
    {"Comment", "// no\n{}", "expected value at line 1 column 1"},
    {"SingleQuotes", "['a']", "expected value at line 1 column 2"},
    {"NaN", "NaN", "expected value at line 1 column 1"},
    {"ColumnRestartsOnNewLine", "[1,\n  ?]", "expected value at line 2 column 3"},
};

class JsonRejected : public ::testing::TestWithParam<RejectCase> {};

// The whole display text is compared, so any change to a message's wording or position breaks
// these cases.
TEST_P(JsonRejected, ExactDisplay) { EXPECT_EQ(failure_text(GetParam().input), GetParam().display); }

INSTANTIATE_TEST_SUITE_P(All, JsonRejected, ::testing::ValuesIn(kRejected),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

// Builds `depth` openers and then as many closers; nested(2, '[', ']') gives "[[]]".
std::string nested(std::size_t depth, char open, char close) {
    return std::string(depth, open) + std::string(depth, close);
}

// Both 127 arrays and 127 objects must read; each object level is the prefix {"k": and the
// innermost value is 1.
TEST(JsonDepth, HundredTwentySevenLevelsAreRead) {
    EXPECT_TRUE(read_json(nested(127, '[', ']')).has_value());
    std::string objects;
    for (int i = 0; i < 127; ++i) objects += "{\"k\":";
    objects += "1" + std::string(127, '}');
    EXPECT_TRUE(read_json(objects).has_value());
}

TEST(JsonDepth, HundredTwentyEighthLevelFailsAtItsBracket) {
    EXPECT_EQ(failure_text(nested(128, '[', ']')), "recursion limit exceeded at line 1 column 128");
    std::string mixed = "\n";
    for (int i = 0; i < 64; ++i) mixed += "{\"k\":[";
    EXPECT_EQ(failure_text(mixed), "recursion limit exceeded at line 2 column " + std::to_string(64 * 6));
}

TEST(JsonDepth, DeepInputFailsWithoutExhaustingTheStack) {
    // 100000 openers still fail at column 128, so reading stops at the limit instead of descending
    // through all of the input.
    EXPECT_EQ(failure_text(std::string(100000, '[')), "recursion limit exceeded at line 1 column 128");
}

}  // namespace
}  // namespace tarnquill::json
