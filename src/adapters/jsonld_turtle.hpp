// Translation of a JSON-LD vocabulary into a Turtle document, one statement
// per line: the string prefixes of the top-level "@context", and per node
// its "@id", its "@type" and its subClassOf, domain and range keys.
#pragma once

#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <tsl/ordered_map.h>

#include "core/error.hpp"
#include "json/value.hpp"

namespace tarnquill::adapters {

/// Prefix to IRI, as the context declares them.
using JsonLdPrefixes = tsl::ordered_map<std::string, std::string>;

/// The IRIs a key's value names: strings and objects with a string "@id",
/// expanded; arrays flattened in order. Anything else fails with
/// "unsupported JSON-LD value".
[[nodiscard]] std::expected<std::vector<std::string>, core::EngineError> jsonld_value_iris(
    const json::JsonValue& value, const JsonLdPrefixes& prefixes);

/// `text` with a declared prefix before its first ":" replaced by the
/// prefix's IRI. Texts starting "http://" or "https://" stay as they are.
[[nodiscard]] std::string expand_curie(std::string_view text, const JsonLdPrefixes& prefixes);

/// The string elements, in order; other elements are skipped.
[[nodiscard]] std::vector<std::string> jsonld_type_names(const json::JsonValue::array_t& elements);

/// The Turtle document for a JSON-LD value: the lines joined by line feeds.
[[nodiscard]] std::expected<std::string, core::EngineError> jsonld_turtle_text(const json::JsonValue& document);

/// The top-level "@id" as written, when the document is an object whose
/// "@id" is a string.
[[nodiscard]] std::optional<std::string> jsonld_document_id(const json::JsonValue& document);

}  // namespace tarnquill::adapters
