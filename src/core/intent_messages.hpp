// Every text the intent reader produces. A failure is one of five message
// forms; each "{}" is filled in order with a rendering of the value found
// and the text of what was expected.
#pragma once

#include <string>
#include <string_view>

#include "json/value.hpp"

namespace tarnquill::core::intent_messages {

// The message forms.
inline constexpr std::string_view invalid_type = "invalid type: {}, expected {}";
inline constexpr std::string_view invalid_value = "invalid value: {}, expected {}";
inline constexpr std::string_view invalid_length = "invalid length {}, expected {}";
inline constexpr std::string_view missing_field = "missing field `{}`";
inline constexpr std::string_view unknown_variant = "unknown variant `{}`, expected {}";

// What was expected.
inline constexpr std::string_view a_string = "a string";
inline constexpr std::string_view a_boolean = "a boolean";
inline constexpr std::string_view u32 = "u32";
inline constexpr std::string_view a_sequence = "a sequence";
inline constexpr std::string_view unit = "unit";
inline constexpr std::string_view string_or_map = "string or map";
inline constexpr std::string_view single_key_map = "map with a single key";
inline constexpr std::string_view fewer_elements = "fewer elements in array";
inline constexpr std::string_view record = "struct {}";
inline constexpr std::string_view record_with_elements = "struct {} with {} elements";

// The words an enumeration accepts, as an unknown word is answered.
inline constexpr std::string_view direction_words = "one of `out`, `in`, `both`";
inline constexpr std::string_view filter_op_words =
    "one of `eq`, `neq`, `lt`, `lte`, `gt`, `gte`, `in`, `contains`";
inline constexpr std::string_view aggregate_fn_words = "`count` or `collect`";

// How a found null or binary value is shown; the other kinds as text/found.hpp shows them.
inline constexpr std::string_view found_null = "null";
inline constexpr std::string_view found_bytes = "byte array";

/// The rendering of a found value: its kind, and for scalars the value.
[[nodiscard]] std::string describe(const json::JsonValue& value);

}  // namespace tarnquill::core::intent_messages
