// The strict reader of JSON text: exactly one RFC 8259 value, strings in
// valid UTF-8, at most 127 nested arrays and objects, and only spaces, tabs,
// line feeds and carriage returns after the value.
#pragma once

#include <cstddef>
#include <expected>
#include <string_view>

#include "json/error.hpp"
#include "json/value.hpp"

namespace tarnquill::json {

/// Arrays and objects may nest this deep; opening one more level fails.
inline constexpr std::size_t max_nesting_depth = 127;

/// Reads `text` as one JSON value. A failure carries a description and the
/// 1-based line and the column where reading stopped: the column of the
/// offending byte, or the number of bytes on the last line when the text
/// ends too early. A repeated object key keeps its last value.
[[nodiscard]] std::expected<JsonValue, JsonError> read_json(std::string_view text);

}  // namespace tarnquill::json
