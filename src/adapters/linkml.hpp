// A small, fixed subset of LinkML schemas written in YAML.
#pragma once

#include <expected>
#include <string_view>

#include "core/error.hpp"
#include "core/ontology.hpp"

namespace tarnquill::adapters {

/// Reads a whole LinkML schema into an ontology: one class per `classes`
/// entry, and for each slot a class lists, a relationship when the slot's
/// range is a class of the schema and a property otherwise.
[[nodiscard]] std::expected<core::Ontology, core::EngineError> load_linkml(std::string_view content);

/// The datatype of a slot range that names no class, compared exactly.
[[nodiscard]] core::Datatype linkml_datatype(std::string_view range);

}  // namespace tarnquill::adapters
