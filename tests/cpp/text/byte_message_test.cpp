#include <gtest/gtest.h>

#include "text/escape.hpp"

namespace tarnquill::text {
namespace {

TEST(ByteForMessage, ReadsTheByteAsTheCharacterOfItsCode) {
    const std::pair<unsigned char, std::string_view> cases[] = {
        {'a', "a"},       {' ', " "},         {'\0', "\\0"},     {'\t', "\\t"},     {'\n', "\\n"},
        {'\r', "\\r"},    {'"', "\\\""},      {'\'', "\\'"},     {'\\', "\\\\"},    {0x1B, "\\u{1b}"},
        {0x7F, "\\u{7f}"}, {0x80, "\\u{80}"}, {0x9F, "\\u{9f}"}, {0xA0, "\\u{a0}"}, {0xAD, "\\u{ad}"},
        {0xA9, "\xc2\xa9"}, {0xE9, "\xc3\xa9"}, {0xFF, "\xc3\xbf"},
    };
    for (const auto& [byte, shown] : cases) {
        SCOPED_TRACE(static_cast<int>(byte));
        std::string out = "x";
        append_byte_for_message(out, byte);
        EXPECT_EQ(out, "x" + std::string(shown));
    }
}

}  // namespace
}  // namespace tarnquill::text
