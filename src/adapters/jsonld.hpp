// The JSON-LD loader: reads a JSON-LD vocabulary, writes it as Turtle and
// loads that with the OWL/RDFS Turtle loader.
#pragma once

#include <expected>
#include <string_view>

#include "core/error.hpp"
#include "core/ontology.hpp"

namespace tarnquill::adapters {

/// Fails with Serialization when the content is not one strict JSON value,
/// with Parse for an unusable node, key or value, and otherwise with
/// whatever the Turtle loader reports for the generated text.
[[nodiscard]] std::expected<core::Ontology, core::EngineError> load_jsonld(std::string_view content);

}  // namespace tarnquill::adapters
