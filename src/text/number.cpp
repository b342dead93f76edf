/*
 * Renders doubles for diagnostics. Special values are handled first. Then std::to_chars gives the
 * shortest round-trip digits in scientific form, which append_float splits into a digit string and
 * an exponent. It lays them out either in exponent notation or as plain decimals. format_float
 * wraps it to return a new string.
 */
#include "text/number.hpp"

#include <array>
#include <charconv>
#include <cmath>
#include <string_view>

namespace tarnquill::text {

void append_float(std::string& out, double value) {
    if (std::isnan(value)) {
        out += "NaN";
        return;
    }
    // The sign comes from signbit before anything else, so -0.0 gives "-0.0" and -inf gives
    // "-inf"; NaN returned above and never gets one.
    if (std::signbit(value)) out += '-';
    const double magnitude = std::fabs(value);
    if (std::isinf(magnitude)) {
        out += "inf";
        return;
    }
    if (magnitude == 0.0) {
        out += "0.0";
        return;
    }

    // Shortest round-trip digits in scientific form, such as "1.5e-07".
    std::array<char, 32> buffer;
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), magnitude,
                                      std::chars_format::scientific);
    const std::string_view scientific(buffer.data(), result.ptr - buffer.data());
    const std::size_t e = scientific.find('e');
    std::string digits;
    digits += scientific[0];
    // Drops the point after the first digit, e.g. "1.2345e+03" gives digits "12345"; with a single
    // digit, as in "1e+02", e is 1 and nothing more is added.
    if (e > 1) digits.append(scientific.substr(2, e - 2));
    int exponent = 0;
    std::string_view exponent_text = scientific.substr(e + 1);
    // std::from_chars does not accept a leading '+', so it is removed first; "-07" parses to -7.
    if (exponent_text.front() == '+') exponent_text.remove_prefix(1);
    std::from_chars(exponent_text.data(), exponent_text.data() + exponent_text.size(), exponent);

    if (magnitude < 1e-5 || magnitude >= 1e16) {
        out += digits[0];
        if (digits.size() > 1) {
            out += '.';
            out.append(digits, 1);
        }
        out += 'e';
        out += exponent < 0 ? '-' : '+';
        out += std::to_string(exponent < 0 ? -exponent : exponent);
        return;
    }

    // E.g. 1234.5 gives digits "12345" and exponent 3, so point is 4 and the output is "1234.5";
    // 0.00012 gives exponent -4, point -3 and "0.00012"; 100 gives "1", point 3 and "100.0".
    const int point = exponent + 1;  // digits before the decimal point
    const int count = static_cast<int>(digits.size());
    if (point <= 0) {
        out += "0.";
        out.append(static_cast<std::size_t>(-point), '0');
        out += digits;
    } else if (point >= count) {
        out += digits;
        out.append(static_cast<std::size_t>(point - count), '0');
        out += ".0";
    } else {
        out.append(digits, 0, static_cast<std::size_t>(point));
        out += '.';
        out.append(digits, static_cast<std::size_t>(point));
    }
}

std::string format_float(double value) {
    std::string out;
    append_float(out, value);
    return out;
}

}  // namespace tarnquill::text
