/*
 * Tests the plain-text helpers. Trimming and splitting treat Unicode white space as separators,
 * not only ASCII. split_lines breaks only at line feeds, keeps a carriage return in its line and
 * starts no line after a final feed.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "adapters/plain_text.hpp"

namespace tarnquill::adapters {
namespace {

TEST(WhiteSpace, TrimsUnicodeWhiteSpace) {
    EXPECT_EQ(trim_white_space(" \t\r\n a b \v\f"), "a b");
    // No-break space, ideographic space and line separator count; the
    // zero-width space is no white space.
    EXPECT_EQ(trim_white_space("\xC2\xA0x\xE3\x80\x80\xE2\x80\xA8"), "x");
    EXPECT_EQ(trim_white_space("\xE2\x80\x8Bx"), "\xE2\x80\x8Bx");
    // A multibyte letter next to blanks is kept whole.
    EXPECT_EQ(trim_white_space(" \xC3\xA9 "), "\xC3\xA9");
    EXPECT_EQ(trim_white_space("   "), "");
}

TEST(WhiteSpace, SplitsAtRunsOfWhiteSpace) {
    EXPECT_EQ(split_white_space("  a\t b\xC2\xA0" "c  "), (std::vector<std::string_view>{"a", "b", "c"}));
    EXPECT_TRUE(split_white_space(" \t ").empty());
}

TEST(Lines, FinalLineFeedStartsNoLine) {
    EXPECT_EQ(split_lines("a\n\nb\n"), (std::vector<std::string_view>{"a", "", "b"}));
    EXPECT_EQ(split_lines("a\r\nb"), (std::vector<std::string_view>{"a\r", "b"}));
    EXPECT_TRUE(split_lines("").empty());
}

}  // namespace
}  // namespace tarnquill::adapters
