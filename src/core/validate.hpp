// Checking an intent against the ontology and collecting its parameters.
#pragma once

#include <cstddef>
#include <expected>
#include <string>
#include <string_view>

#include <tsl/ordered_map.h>

#include "core/error.hpp"
#include "core/intent.hpp"
#include "core/ontology.hpp"
#include "core/ontology_index.hpp"

namespace tarnquill::core {

/// Parameter name to value, in filter order.
using ParamMap = tsl::ordered_map<std::string, JsonValue>;

/// An intent whose classes, relationships, aliases and properties all
/// resolve, with one parameter per filter.
struct ValidatedIntent {
    Intent intent;
    ParamMap params;
};

/// The name under which filter `index` (from 0) passes its value:
/// "param_0", "param_1", ...
[[nodiscard]] std::string param_name(std::size_t index);

/// Runs the checks in a fixed order and reports the first failure as a
/// Validation error. On success the intent moves into the result unchanged
/// and every filter value is copied into the parameters.
[[nodiscard]] std::expected<ValidatedIntent, EngineError> validate_intent(const Ontology& ontology, Intent intent);

/// The same over an indexed ontology, with the same result.
[[nodiscard]] std::expected<ValidatedIntent, EngineError> validate_intent(const IndexedOntology& indexed,
                                                                          Intent intent);

/// The class bound to `alias`: the start node's, else that of the first
/// step reaching a node of that alias.
[[nodiscard]] std::expected<std::string, EngineError> class_of_alias(const Intent& intent, std::string_view alias);

}  // namespace tarnquill::core
