// How a value found where another kind was expected is shown in a reading
// failure ("invalid type: {found}, expected ..."). The intent reader and the
// YAML reader show scalars, sequences and maps alike; only null differs
// between them and stays with each reader.
#pragma once

#include <string>
#include <string_view>

namespace tarnquill::text {

inline constexpr std::string_view found_map = "map";
inline constexpr std::string_view found_sequence = "sequence";

/// "boolean `true`" or "boolean `false`".
[[nodiscard]] std::string found_boolean(bool value);

/// "integer `{digits}`", the digits with their sign as given.
[[nodiscard]] std::string found_integer(std::string_view digits);

/// "floating point `{x}`", x as append_float writes it.
[[nodiscard]] std::string found_float(double value);

/// "string " and the text quoted as append_quoted writes it.
[[nodiscard]] std::string found_string(std::string_view value);

}  // namespace tarnquill::text
