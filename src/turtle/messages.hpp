// Every text the Turtle reader and its IRI and language-tag checkers report.
#pragma once

#include <cstddef>
#include <string_view>

namespace tarnquill::turtle::messages {

// Reader failures. A "{}" marks where the detail goes.
inline constexpr std::string_view unknown_prefix = "unknown prefix '{}'";
// Used by fail_unexpected when the cursor has reached the end of the document, in place of an
// unexpected-character message.
inline constexpr std::string_view premature_end = "premature end of file";
// The detail is the offending byte as text::append_byte_for_message writes it.
inline constexpr std::string_view unexpected_character = "unexpected character '{}'";
inline constexpr std::string_view invalid_code_point = "invalid unicode code point '{}'";
// Two details in order: the IRI text (in the reader, with its escapes already decoded), then the
// checker's own message.
inline constexpr std::string_view invalid_iri = "error while parsing IRI '{}': {}";
// Two details in order: the tag as written after '@', then the message language_tag_error
// returned.
inline constexpr std::string_view invalid_language_tag = "error while parsing language tag '{}': {}";
// The one detail is max_nesting in decimal; the reader reports it at the opening '[' or '<<' that
// would go one level too deep.
inline constexpr std::string_view too_deep =
    "The parser encountered more than {} nested constructions. This number is limited in order to "
    "avoid stack overflow OS errors.";
// Takes a line and then a byte position, both counted from 1.
inline constexpr std::string_view position_suffix = " on line {} at position {}";

/// How many blank-node property lists and quoted triples may be open at once.
inline constexpr std::size_t max_nesting = 128;

// IRI checker.
inline constexpr std::string_view iri_no_scheme = "No scheme found in an absolute IRI";
inline constexpr std::string_view iri_double_slash_path = "An IRI path is not allowed to start with //";
inline constexpr std::string_view iri_invalid_port_character = "Invalid character '{}'";
inline constexpr std::string_view iri_invalid_host_character = "Invalid character '{}' in host";
inline constexpr std::string_view iri_invalid_host_ip = "Invalid host IP ({})";
inline constexpr std::string_view iri_invalid_ipv6 = "invalid IPv6 address syntax";
inline constexpr std::string_view iri_invalid_code_point = "Invalid IRI code point '{}'";
inline constexpr std::string_view iri_invalid_percent = "Invalid IRI percent encoding '{}'";

// Language-tag checker.
inline constexpr std::string_view tag_empty_extension = "If an extension subtag is present, it must not be empty";
inline constexpr std::string_view tag_subtag_too_long = "A subtag may be eight characters in length at maximum";
inline constexpr std::string_view tag_invalid_subtag = "A subtag fails to parse, it does not match any other subtags";
inline constexpr std::string_view tag_invalid_language = "The given language subtag is invalid";
inline constexpr std::string_view tag_empty_private_use = "If the `x` subtag is present, it must not be empty";
inline constexpr std::string_view tag_empty_subtag = "A subtag should not be empty";
inline constexpr std::string_view tag_too_many_extlangs = "At maximum three extlangs are allowed";

}  // namespace tarnquill::turtle::messages
