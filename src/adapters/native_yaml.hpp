// The system's own YAML form of an ontology.
#pragma once

#include <expected>
#include <optional>
#include <string_view>

#include "core/error.hpp"
#include "core/ontology.hpp"

namespace tarnquill::adapters {

/// Reads a whole native YAML document into an ontology, one record for
/// each entry in document order; a reading failure is a Yaml error.
[[nodiscard]] std::expected<core::Ontology, core::EngineError> load_native_yaml(std::string_view content);

/// The datatype that a property's `datatype` text names, compared without
/// regard to letter case; anything unknown (and no text) is a string.
[[nodiscard]] core::Datatype native_datatype(std::optional<std::string_view> name);

}  // namespace tarnquill::adapters
