// Every text of the YAML reader's failures.
#pragma once

#include <string_view>

namespace tarnquill::yaml::messages {

inline constexpr std::string_view missing_field = "missing field `";
inline constexpr std::string_view duplicate_field = "duplicate field `";
inline constexpr std::string_view field_close = "`";
inline constexpr std::string_view invalid_type = "invalid type: ";
inline constexpr std::string_view invalid_value = "invalid value: ";
inline constexpr std::string_view expected = ", expected ";

inline constexpr std::string_view unknown_anchor = "unknown anchor";
inline constexpr std::string_view recursion_limit = "recursion limit exceeded";
inline constexpr std::string_view repetition_limit = "repetition limit exceeded";
inline constexpr std::string_view more_than_one_document =
    "deserializing from YAML containing more than one document is not supported";
// Reading ran past the collected events of a document that was not cut
// short, which balanced events rule out.
inline constexpr std::string_view events_exhausted = "unexpected end of the document";
// libyaml reports an allocation failure without a problem text.
inline constexpr std::string_view parser_out_of_memory = "out of memory";

inline constexpr std::string_view at_line = " at line ";
inline constexpr std::string_view column = " column ";
inline constexpr std::string_view at_position = " at position ";
inline constexpr std::string_view context_separator = ", ";
inline constexpr std::string_view path_separator = ": ";

// The "found" part of a type failure for a null scalar; the other kinds as
// text/found.hpp shows them.
inline constexpr std::string_view found_unit = "unit value";

// The "expected" part, one per field kind and scalar tag.
inline constexpr std::string_view expected_string = "a string";
inline constexpr std::string_view expected_boolean = "a boolean";
inline constexpr std::string_view expected_sequence = "a sequence";
inline constexpr std::string_view expected_map = "a map";
inline constexpr std::string_view expected_struct = "struct ";
inline constexpr std::string_view expected_field_identifier = "field identifier";
inline constexpr std::string_view expected_null = "null";
inline constexpr std::string_view expected_integer = "an integer";
inline constexpr std::string_view expected_float = "a float";

}  // namespace tarnquill::yaml::messages
