// The SKOS loader: the vocabulary read as OWL/RDFS Turtle, plus a fixed
// Concept class and the broader, narrower and related relationships.
#pragma once

#include <expected>
#include <string_view>

#include "core/error.hpp"
#include "core/ontology.hpp"

namespace tarnquill::adapters {

/// Fails only as the Turtle loader does.
[[nodiscard]] std::expected<core::Ontology, core::EngineError> load_skos(std::string_view content);

}  // namespace tarnquill::adapters
