// The SHACL loader: the document read as OWL/RDFS Turtle, plus the
// constraints its sh:targetClass, sh:datatype, sh:pattern and sh:path lines
// describe.
#pragma once

#include <expected>
#include <string_view>

#include "core/error.hpp"
#include "core/ontology.hpp"

namespace tarnquill::adapters {

/// Fails only as the Turtle loader does.
[[nodiscard]] std::expected<core::Ontology, core::EngineError> load_shacl(std::string_view content);

}  // namespace tarnquill::adapters
