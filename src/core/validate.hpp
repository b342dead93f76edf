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

/// Parameter name to value, in filter order. The entries live in a vector
/// rather than the default deque, which allocates even when empty and
/// again on every move; the map moves through each step of a build.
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

/// How the filter values reach the parameters: copied, leaving the intent
/// unchanged, or moved, leaving null in the filters. A build moves them,
/// since nothing after validation reads a filter's value.
enum class FilterValues { Copied, Moved };

/// Runs the checks in a fixed order and reports the first failure as a
/// Validation error. On success the intent moves into the result and every
/// filter value into the parameters, copied unless `values` says moved.
[[nodiscard]] std::expected<ValidatedIntent, EngineError> validate_intent(
    const Ontology& ontology, Intent intent, FilterValues values = FilterValues::Copied);

/// The same over an indexed ontology, with the same result.
[[nodiscard]] std::expected<ValidatedIntent, EngineError> validate_intent(
    const IndexedOntology& indexed, Intent intent, FilterValues values = FilterValues::Copied);

/// The class bound to `alias`: the start node's, else that of the first
/// step reaching a node of that alias.
[[nodiscard]] std::expected<std::string, EngineError> class_of_alias(const Intent& intent, std::string_view alias);

}  // namespace tarnquill::core
