// The UTF-8 encoding signature that some editors write at the start of a
// file. It says how the bytes are encoded and is no part of the content.
#pragma once

#include <string_view>

namespace tarnquill::text {

/// U+FEFF in UTF-8.
inline constexpr std::string_view byte_order_mark = "\xEF\xBB\xBF";

/// The document after its one leading byte order mark, or the whole
/// document when it has none. A second mark, or one further on, is content.
[[nodiscard]] constexpr std::string_view skip_byte_order_mark(std::string_view document) {
    return document.starts_with(byte_order_mark) ? document.substr(byte_order_mark.size()) : document;
}

}  // namespace tarnquill::text
