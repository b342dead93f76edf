// Text helpers of the line-oriented loaders: the first UTF-8 defect with its
// length, decoding that replaces defects, and Unicode white space.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarnquill::adapters {

/// Where the valid UTF-8 prefix of some bytes ends, and how long the
/// invalid sequence there is (1 to 3 bytes). The length is absent when the
/// bytes end inside a sequence that was well-formed so far.
struct Utf8Defect {
    std::size_t index;
    std::optional<std::size_t> length;
};

/// The first defect, or nothing when all of `bytes` is valid UTF-8.
[[nodiscard]] std::optional<Utf8Defect> first_utf8_defect(std::string_view bytes);

/// The bytes as UTF-8 text, each invalid sequence (as measured by
/// Utf8Defect, a truncated tail counting as one) replaced by U+FFFD.
[[nodiscard]] std::string decode_lossy(std::string_view bytes);

/// The Unicode White_Space property.
[[nodiscard]] bool is_white_space(char32_t code_point);

/// `text` (valid UTF-8) without white space at either end.
[[nodiscard]] std::string_view trim_white_space(std::string_view text);

/// The pieces of `text` (valid UTF-8) between runs of white space.
[[nodiscard]] std::vector<std::string_view> split_white_space(std::string_view text);

/// `text` split at every line feed; a line feed at the very end starts no
/// further line.
[[nodiscard]] std::vector<std::string_view> split_lines(std::string_view text);

}  // namespace tarnquill::adapters
