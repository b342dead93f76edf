// Text helpers of the line-oriented loaders: Unicode white space and lines.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tarnquill::adapters {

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
