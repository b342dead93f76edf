// The one entry from an intent to query text: validate, lower, emit.
#pragma once

#include <expected>

#include "core/dialects.hpp"
#include "core/emit/cypher25.hpp"
#include "core/error.hpp"
#include "core/intent.hpp"
#include "core/ontology.hpp"
#include "core/ontology_index.hpp"

namespace tarnquill::core {

enum class Dialect { Cypher25, Cypher5, Gql };

/// The query text in `dialect` and the parameters ("param_0", ... in
/// filter order), or the first Validation failure; nothing after
/// validation can fail.
[[nodiscard]] std::expected<BuildOutput, EngineError> build_query(const Ontology& ontology, Intent intent,
                                                                  Dialect dialect);

/// The same over an indexed ontology, with the same result.
[[nodiscard]] std::expected<BuildOutput, EngineError> build_query(const IndexedOntology& indexed, Intent intent,
                                                                  Dialect dialect);

}  // namespace tarnquill::core
