// The loaders' own failure texts; "{}" marks where a detail goes.
#pragma once

#include <string_view>

namespace tarnquill::adapters::messages {

// An invalid sequence reads as prefix, length, middle, index. For example, length 2 at index 7
// gives "invalid utf-8 sequence of 2 bytes from index 7".
inline constexpr std::string_view invalid_utf8_prefix = "invalid utf-8 sequence of ";
inline constexpr std::string_view invalid_utf8_middle = " bytes from index ";
// This is used when a sequence has no length, and the index follows it.
inline constexpr std::string_view incomplete_utf8 = "incomplete utf-8 byte sequence from index ";

inline constexpr std::string_view jsonld_node_missing_id = "JSON-LD node missing @id";
// The prefix name follows this text.
inline constexpr std::string_view jsonld_unknown_prefix = "unknown prefix: ";
inline constexpr std::string_view jsonld_unsupported_value = "unsupported JSON-LD value";

inline constexpr std::string_view undetected_format = "could not detect ontology format";

}  // namespace tarnquill::adapters::messages
