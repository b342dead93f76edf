/*
 * Builds the "found" phrase of a type-mismatch message: the kind of value, then the value in
 * backticks for booleans, integers and floats, or quoted by append_quoted for strings.
 */
#include "text/found.hpp"

#include "text/escape.hpp"
#include "text/number.hpp"

namespace tarnquill::text {

std::string found_boolean(bool value) { return value ? "boolean `true`" : "boolean `false`"; }

// The digits are copied as given, so a sign or leading zeros stay.
std::string found_integer(std::string_view digits) {
    std::string found = "integer `";
    found += digits;
    found += '`';
    return found;
}

std::string found_float(double value) {
    std::string found = "floating point `";
    append_float(found, value);
    found += '`';
    return found;
}

std::string found_string(std::string_view value) {
    std::string found = "string ";
    append_quoted(found, value);
    return found;
}

}  // namespace tarnquill::text
