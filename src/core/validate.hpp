// Checking an intent against the ontology and collecting its parameters.
#pragma once

#include <cstddef>
#include <expected>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <tsl/ordered_map.h>

#include "core/error.hpp"
#include "core/intent.hpp"
#include "core/ontology.hpp"
#include "core/ontology_index.hpp"

namespace tarnquill::core {

/// Parameter name to value, in filter order. The entries stand in a vector,
/// so that moving the map never allocates.
using ParamMap = tsl::ordered_map<std::string, JsonValue, std::hash<std::string>, std::equal_to<std::string>,
                                  std::allocator<std::pair<std::string, JsonValue>>,
                                  std::vector<std::pair<std::string, JsonValue>>>;

/// An intent whose classes, relationships, aliases and properties all
/// resolve, with one parameter per filter.
struct ValidatedIntent {
    Intent intent;
    ParamMap params;
};

/// The name under which filter `index` (from 0) passes its value:
/// "param_0", "param_1", ...
[[nodiscard]] std::string param_name(std::size_t index);

/// How the filter values reach the parameters: copied, so that the intent
/// comes through unchanged, or moved, for a caller that reads them from the
/// parameters alone (the intent then holds null in their place).
enum class FilterValues { Copied, Moved };

/// Runs the checks in a fixed order and reports the first failure as a
/// Validation error. On success the intent moves into the result and every
/// filter value is copied (or moved) into the parameters.
[[nodiscard]] std::expected<ValidatedIntent, EngineError> validate_intent(const Ontology& ontology, Intent intent,
                                                                          FilterValues values = FilterValues::Copied);

/// The same over an indexed ontology, with the same result.
[[nodiscard]] std::expected<ValidatedIntent, EngineError> validate_intent(const IndexedOntology& indexed,
                                                                          Intent intent,
                                                                          FilterValues values = FilterValues::Copied);

/// Frees the parameter values without allocating, leaving null in their
/// place; for parameters dropped on the way out of a failure. A map that
/// was moved from is empty.
void drop_param_values(ParamMap& params) noexcept;

/// The class bound to `alias`: the start node's, else that of the first
/// step reaching a node of that alias.
[[nodiscard]] std::expected<std::string, EngineError> class_of_alias(const Intent& intent, std::string_view alias);

}  // namespace tarnquill::core
