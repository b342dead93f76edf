// Whole-value operations that walk with a stack of their own instead of the
// call stack, so that a caller's value of any depth is safe: nlohmann's copy
// constructor and comparison descend one call per nesting level.
#pragma once

#include "json/value.hpp"

namespace tarnquill::json {

/// An exact copy of `value`. A copy that fails part way (memory) is
/// dismantled before the failure leaves.
[[nodiscard]] JsonValue deep_copy(const JsonValue& value);

/// Whether the two values are equal as nlohmann's operator== defines it:
/// numbers compare by value across their kinds, arrays element by element,
/// objects entry by entry.
[[nodiscard]] bool deep_equal(const JsonValue& left, const JsonValue& right);

}  // namespace tarnquill::json
