// Turning a validated intent into a query plan. Lowering copies what the
// intent says and decides nothing; it cannot fail.
#pragma once

#include <cstddef>

#include "core/intent.hpp"
#include "core/ontology.hpp"
#include "core/plan.hpp"
#include "core/validate.hpp"

namespace tarnquill::core {

/// One path (start node, then per step its relationship and node), one
/// condition per filter, one projection per returned item; ordering,
/// paging and `optional` as given. The ontology is not read, and the
/// parameters stay with the validated intent.
[[nodiscard]] QueryPlan lower_intent(const Ontology& ontology, const ValidatedIntent& validated);

/// The same, taking the intent's texts over instead of copying them.
[[nodiscard]] QueryPlan lower_intent(const Ontology& ontology, ValidatedIntent&& validated);

/// The condition of filter `index`, naming the parameter param_name(index).
[[nodiscard]] Condition lower_filter(FilterExpr filter, std::size_t index);

/// An aggregate when the item has one, else a property of the alias when
/// it names a property, else the bare alias.
[[nodiscard]] Projection lower_return_item(ReturnItem item);

}  // namespace tarnquill::core
