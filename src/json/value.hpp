// The JSON value model: nlohmann's default json, whose objects are maps
// sorted by key bytes and whose numbers are unsigned 64-bit, signed 64-bit
// or double.
#pragma once

#include <cstdint>

#include <nlohmann/json.hpp>

namespace tarnquill::json {

using JsonValue = nlohmann::json;

/// A JSON number from a signed integer, held the way the reader holds it:
/// unsigned when not negative, signed otherwise.
[[nodiscard]] JsonValue from_integer(std::int64_t value);

/// A JSON number from a double; NaN and the infinities have no JSON form
/// and become null.
[[nodiscard]] JsonValue from_double(double value);

}  // namespace tarnquill::json
