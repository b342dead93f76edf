// UTF-8 decoding and encoding shared by the readers and the escapers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tarnquill::text {

/// One decoded scalar value and the number of bytes it took.
struct DecodedChar {
    char32_t code_point;
    std::size_t length;
};

/// Decodes the scalar value that starts at `at`. Returns nothing for an
/// invalid sequence: a stray continuation byte, an overlong form, a
/// surrogate, a value above U+10FFFF, or a sequence cut off by the end.
[[nodiscard]] std::optional<DecodedChar> decode_utf8(std::string_view bytes, std::size_t at);

/// Byte index of the first invalid sequence, or nothing when all of
/// `bytes` is well-formed UTF-8.
[[nodiscard]] std::optional<std::size_t> find_invalid_utf8(std::string_view bytes);

[[nodiscard]] inline bool is_valid_utf8(std::string_view bytes) {
    return !find_invalid_utf8(bytes).has_value();
}

/// Where the valid UTF-8 prefix of some bytes ends, and how long the
/// invalid sequence there is (1 to 3 bytes: the longest start of a
/// well-formed sequence, or the one bad byte). The length is absent when
/// the bytes end inside a sequence that was well-formed so far.
struct Utf8Defect {
    std::size_t index;
    std::optional<std::size_t> length;
};

/// The first defect, or nothing when all of `bytes` is valid UTF-8.
[[nodiscard]] std::optional<Utf8Defect> first_utf8_defect(std::string_view bytes);

/// The bytes as UTF-8 text, each invalid sequence (as measured by
/// Utf8Defect, a truncated tail counting as one) replaced by U+FFFD.
[[nodiscard]] std::string decode_lossy(std::string_view bytes);

/// Appends the UTF-8 form of a scalar value (the caller guarantees it is one).
void append_utf8(std::string& out, char32_t code_point);

[[nodiscard]] constexpr bool is_scalar_value(std::uint32_t cp) {
    return cp <= 0x10FFFF && (cp < 0xD800 || cp > 0xDFFF);
}

/// The UTF-8 form of U+FEFF, which at the very start of a text is an
/// encoding signature rather than content.
inline constexpr std::string_view byte_order_mark = "\xEF\xBB\xBF";

/// The text after one leading byte-order mark; the text itself when it has
/// none. A second mark, or one further on, is content and stays.
[[nodiscard]] constexpr std::string_view without_byte_order_mark(std::string_view text) {
    return text.starts_with(byte_order_mark) ? text.substr(byte_order_mark.size()) : text;
}

}  // namespace tarnquill::text
