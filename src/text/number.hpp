// Number rendering for diagnostic messages.
#pragma once

#include <string>

namespace tarnquill::text {

/// Appends the shortest decimal digits that read back as `value`: plain
/// notation (with ".0" for integral values) when 1e-5 <= |value| < 1e16,
/// otherwise d[.ddd]e{+|-}N. Zero is "0.0" or "-0.0"; NaN and the
/// infinities are "NaN", "inf" and "-inf".
void append_float(std::string& out, double value);

[[nodiscard]] std::string format_float(double value);

}  // namespace tarnquill::text
