/*
 * Tests first_utf8_defect, which gives the byte index and length of the first malformed sequence,
 * and decode_lossy, which writes U+FFFD once per defect. A lead byte that can never start a valid
 * sequence is a one-byte defect. A sequence broken by a bad continuation byte spans its bytes
 * before that byte: E2 82 28 is two bytes at index 0. A sequence cut off by the end has no length.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

#include "text/utf8.hpp"

namespace tarnquill::text {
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
    // A sequence cut off at the end of the input becomes a single replacement character.
    EXPECT_EQ(decode_lossy("x\xF0\x9F"), "x\xEF\xBF\xBD");
    EXPECT_EQ(decode_lossy("\xC3\xA9"), "\xC3\xA9");
}

}  // namespace
}  // namespace tarnquill::text
