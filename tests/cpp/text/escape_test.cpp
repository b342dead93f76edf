/*
 * Tests quoted, which wraps text in double quotes and escapes what would not show plainly. It also
 * tests format_float, which writes a double's shortest digits, and the UTF-8 checks, finder and
 * encoder.
 */
#include <gtest/gtest.h>

#include "text/escape.hpp"
#include "text/number.hpp"
#include "text/utf8.hpp"

namespace tarnquill::text {
namespace {

struct QuoteCase {
    const char* name;
    std::string_view input;
    std::string_view expected;
};

TEST(Quoted, EscapesAsInMessages) {
    using namespace std::string_view_literals;
    const QuoteCase cases[] = {
        {"plain", "abc", R"("abc")"},
        {"quote and backslash", R"(a"b\c)", R"("a\"b\\c")"},
        {"short escapes", "\t\r\n", R"("\t\r\n")"},
        {"nul", "a\0b"sv, R"("a\0b")"},
        {"escape character", "\x1b", R"("\u{1b}")"},
        {"delete", "\x7f", R"("\u{7f}")"},
        {"single quote stays", "'", R"("'")"},
        {"non-ASCII letter", "\xc3\xa9t\xc3\xa9", "\"\xc3\xa9t\xc3\xa9\""},
        {"combining acute", "e\xcc\x81", R"("e\u{301}")"},
        {"enclosing mark", "\xe2\x83\x9d", R"("\u{20dd}")"},
        {"variation selector", "\xef\xb8\x8f", R"("\u{fe0f}")"},
        {"spacing mark that extends graphemes", "\xe0\xa6\xbe", R"("\u{9be}")"},
        {"spacing mark that does not extend stands", "\xe0\xa4\x83", "\"\xe0\xa4\x83\""},
        {"soft hyphen", "\xc2\xad", R"("\u{ad}")"},
        {"C1 control", "\xc2\x85", R"("\u{85}")"},
        {"ideographic space", "\xe3\x80\x80", R"("\u{3000}")"},
        {"unassigned", "\xcd\xb8", R"("\u{378}")"},
        {"no-break space", "\xc2\xa0", R"("\u{a0}")"},
        {"line separator", "\xe2\x80\xa8", R"("\u{2028}")"},
        {"zero width joiner", "\xe2\x80\x8d", R"("\u{200d}")"},
        {"emoji modifier stands", "\xf0\x9f\x8f\xbb", "\"\xf0\x9f\x8f\xbb\""},
        {"private use", "\xee\x80\x80", R"("\u{e000}")"},
        {"astral letter", "\xf0\x9d\x90\x80", "\"\xf0\x9d\x90\x80\""},
        {"invalid byte", "\xff", R"("\x{ff}")"},
    };
    for (const QuoteCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(quoted(c.input), c.expected);
    }
}

TEST(FormatFloat, ShortestDigitsPlainOrExponent) {
    // From 1e-5 up to 9999999999999998 the output is plain, with ".0" added to whole values.
    // Outside that range an exponent is used, signed when positive, as in 1e+16 or 1.5e-7.
    // Negative zero keeps its sign.
    const std::pair<double, const char*> cases[] = {
        {5.0, "5.0"},
        {1.5, "1.5"},
        {0.00001, "0.00001"},
        {0.1, "0.1"},
        {123.456, "123.456"},
        {1e15, "1000000000000000.0"},
        {9999999999999998.0, "9999999999999998.0"},
        {1e16, "1e+16"},
        {1.5e-7, "1.5e-7"},
        {9.99e-6, "9.99e-6"},
        {18446744073709551616.0, "1.8446744073709552e+19"},
        {1e300, "1e+300"},
        {5e-324, "5e-324"},
        {0.0, "0.0"},
        {-0.0, "-0.0"},
        {-2.5, "-2.5"},
        {-1e20, "-1e+20"},
    };
    for (const auto& [value, expected] : cases) {
        SCOPED_TRACE(expected);
        EXPECT_EQ(format_float(value), expected);
    }
}

TEST(Utf8, DecodesValidAndRejectsMalformedSequences) {
    const std::pair<std::string_view, bool> cases[] = {
        {"ascii", true},
        {"\xc3\xa9", true},
        {"\xf4\x8f\xbf\xbf", true},          // U+10FFFF
        {"\xc0\xaf", false},                  // overlong
        {"\xe0\x80\xaf", false},              // overlong
        {"\xed\xa0\x80", false},              // surrogate
        {"\xf4\x90\x80\x80", false},          // above U+10FFFF
        {"\xe2\x82", false},                  // truncated
        {"\xf8\x88\x80\x80\x80", false},      // five-byte form
        {"\x80", false},                      // stray continuation
    };
    for (const auto& [bytes, valid] : cases) {
        EXPECT_EQ(is_valid_utf8(bytes), valid) << testing::PrintToString(std::string(bytes));
    }
    // The result is a byte offset: é fills offsets 2 and 3 of "ab\xc3\xa9\xff", so 0xFF stands at
    // 4.
    EXPECT_EQ(find_invalid_utf8("ab\xc3\xa9\xff"), 4u);
    std::string out;
    // Code points needing one, two, three and four bytes are each encoded.
    for (char32_t cp : {U'a', U'\u00e9', U'\u20ac', U'\U0001F600'}) append_utf8(out, cp);
    EXPECT_EQ(out, "a\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80");
}

}  // namespace
}  // namespace tarnquill::text
