// The strict JSON reader's failure descriptions. Each one is shown with the
// line and column where reading stopped.
#pragma once

#include <string_view>

namespace tarnquill::json::messages {

// The reader picks an eof_ text by what was open when the text ran out (nothing, a list, an
// object, a string) and places it at the text's length.
inline constexpr std::string_view eof_value = "EOF while parsing a value";
inline constexpr std::string_view eof_list = "EOF while parsing a list";
inline constexpr std::string_view eof_object = "EOF while parsing an object";
inline constexpr std::string_view eof_string = "EOF while parsing a string";
inline constexpr std::string_view expected_value = "expected value";
inline constexpr std::string_view expected_ident = "expected ident";
inline constexpr std::string_view expected_colon = "expected `:`";
inline constexpr std::string_view expected_list_comma = "expected `,` or `]`";
inline constexpr std::string_view expected_object_comma = "expected `,` or `}`";
inline constexpr std::string_view key_must_be_string = "key must be a string";
// Given when a comma is followed, after space, by the closing bracket or brace, placed at that
// closing byte.
inline constexpr std::string_view trailing_comma = "trailing comma";
// Also given when a NUL byte follows a complete top-level value, since nlohmann takes that NUL for
// the end of input.
inline constexpr std::string_view trailing_characters = "trailing characters";
// Also given for a second digit after a leading zero, placed at that digit.
inline constexpr std::string_view invalid_number = "invalid number";
inline constexpr std::string_view number_out_of_range = "number out of range";
inline constexpr std::string_view invalid_escape = "invalid escape";
inline constexpr std::string_view invalid_code_point = "invalid unicode code point";
inline constexpr std::string_view control_character =
    "control character (\\u0000-\\u001F) found while parsing a string";
// Raised when an array or object would open past max_nesting_depth.
inline constexpr std::string_view recursion_limit = "recursion limit exceeded";

}  // namespace tarnquill::json::messages
