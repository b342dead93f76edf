/*
 * Builds JSON numbers: non-negative integers as unsigned, negative ones as signed, and non-finite
 * doubles as null.
 */
#include "json/value.hpp"

#include <cmath>

namespace tarnquill::json {

JsonValue from_integer(std::int64_t value) {
    if (value >= 0) return JsonValue(static_cast<std::uint64_t>(value));
    return JsonValue(value);
}

JsonValue from_double(double value) {
    if (!std::isfinite(value)) return JsonValue(nullptr);
    return JsonValue(value);
}

}  // namespace tarnquill::json
