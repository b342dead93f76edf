#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "adapters/plain_text.hpp"

namespace tarnquill::adapters {
namespace {

struct DefectCase {
    std::string_view name;
    std::string_view bytes;
    std::optional<std::size_t> index;   // absent: valid
    std::optional<std::size_t> length;  // absent with an index: truncated
};

const DefectCase kDefects[] = {
    {"Ascii", "abc", std::nullopt, std::nullopt},
    {"FourByteChar", "a\xF0\x9F\x98\x80", std::nullopt, std::nullopt},
    {"InvalidLead", "\xFF", 0, 1},
    {"StrayContinuation", "ab\x80", 2, 1},
    {"OverlongLead", "\xC0\xAF", 0, 1},
    {"OverlongThreeBytes", "\xE0\x80\x80", 0, 1},
    {"Surrogate", "x\xED\xA0\x80", 1, 1},
    {"BadThirdByte", "\xE2\x82\x28", 0, 2},
    {"BadFourthByte", "\xF0\x9F\x98\x28", 0, 3},
    {"AboveMaximum", "\xF4\x90\x80\x80", 0, 1},
    {"FiveByteLead", "\xF8\x88\x80\x80\x80", 0, 1},
    {"TruncatedAtEnd", "ab\xE2\x82", 2, std::nullopt},
    {"TruncatedLeadOnly", "\xF0", 0, std::nullopt},
};

TEST(Utf8Defect, FindsTheFirstDefectAndItsLength) {
    for (const auto& c : kDefects) {
        SCOPED_TRACE(c.name);
        const auto defect = first_utf8_defect(c.bytes);
        ASSERT_EQ(defect.has_value(), c.index.has_value());
        if (!defect) continue;
        EXPECT_EQ(defect->index, *c.index);
        EXPECT_EQ(defect->length, c.length);
    }
}

TEST(Utf8Defect, LossyDecodingReplacesEachDefectOnce) {
    EXPECT_EQ(decode_lossy("a\xFF" "b"), "a\xEF\xBF\xBD" "b");
    // A three-byte sequence broken at its third byte is one defect of two bytes.
    EXPECT_EQ(decode_lossy("\xE2\x82\x28"), "\xEF\xBF\xBD(");
    EXPECT_EQ(decode_lossy("x\xF0\x9F"), "x\xEF\xBF\xBD");
    EXPECT_EQ(decode_lossy("\xC3\xA9"), "\xC3\xA9");
}

TEST(WhiteSpace, TrimsUnicodeWhiteSpace) {
    EXPECT_EQ(trim_white_space(" \t\r\n a b \v\f"), "a b");
    // No-break space, ideographic space and line separator count; the
    // zero-width space is no white space.
    EXPECT_EQ(trim_white_space("\xC2\xA0x\xE3\x80\x80\xE2\x80\xA8"), "x");
    EXPECT_EQ(trim_white_space("\xE2\x80\x8Bx"), "\xE2\x80\x8Bx");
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
