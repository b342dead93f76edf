/*
 * Lowers a validated intent into a QueryPlan. lower_path builds the single path, lower_filter
 * turns each filter into a condition, and lower_return_item turns each returned item into a
 * projection. lower_owned puts these together while moving the texts out of an intent it owns. The
 * const overload first builds such an intent as a copy without filter values.
 */
#include "core/lower.hpp"

#include <utility>

namespace tarnquill::core {

Condition lower_filter(FilterExpr filter, std::size_t index) {
    // The filter's value is dropped here, and only the parameter name points to it. Index 2, for
    // example, names param_name(2).
    return Condition{std::move(filter.alias), std::move(filter.property), param_name(index), filter.op};
}

Projection lower_return_item(ReturnItem item) {
    // An aggregate takes precedence: an item with both an aggregate and a property becomes an
    // AggregateExpr that carries that property.
    if (item.aggregate) {
        return {AggregateExpr{*item.aggregate, std::move(item.alias), std::move(item.property)},
                std::move(item.as_name)};
    }
    if (item.property) return {PropertyExpr{std::move(item.alias), std::move(*item.property)}, std::move(item.as_name)};
    return {VariableExpr{std::move(item.alias)}, std::move(item.as_name)};
}

static PathPattern lower_path(NodeRef&& start, std::vector<TraverseStep>&& steps) {
    PathPattern path;
    // A path has one more node than it has relationships. With two steps there are three nodes and
    // two rels, and rel i joins node i to node i + 1.
    path.nodes.reserve(steps.size() + 1);
    path.rels.reserve(steps.size());
    path.nodes.push_back({std::move(start.alias), {std::move(start.class_name)}});
    for (TraverseStep& step : steps) {
        path.rels.push_back({std::move(step.relationship), step.min_hops, step.max_hops, step.direction});
        path.nodes.push_back({std::move(step.to.alias), {std::move(step.to.class_name)}});
    }
    return path;
}

static QueryPlan lower_owned(Intent&& intent) {
    QueryPlan plan;
    plan.paths.push_back(lower_path(std::move(intent.start), std::move(intent.traverse)));
    plan.optional = intent.optional;
    plan.conditions.reserve(intent.filter.size());
    for (std::size_t i = 0; i < intent.filter.size(); ++i) {
        // Conditions keep the filters' order, so the parameter of condition i is that of filter i.
        plan.conditions.push_back(lower_filter(std::move(intent.filter[i]), i));
    }
    plan.projections.reserve(intent.returns.size());
    for (ReturnItem& item : intent.returns) plan.projections.push_back(lower_return_item(std::move(item)));
    plan.order_by = std::move(intent.order_by);
    plan.limit = intent.limit;
    plan.skip = intent.skip;
    return plan;
}

QueryPlan lower_intent(const Ontology& /*ontology*/, ValidatedIntent&& validated) {
    return lower_owned(std::move(validated.intent));
}

// Filter values are not lowered (the parameters carry them), so the copy
// leaves them out: a value of any size or depth costs nothing here.
QueryPlan lower_intent(const Ontology& /*ontology*/, const ValidatedIntent& validated) {
    const Intent& intent = validated.intent;
    Intent copy{.start = intent.start,
                .traverse = intent.traverse,
                .returns = intent.returns,
                .order_by = intent.order_by,
                .limit = intent.limit,
                .skip = intent.skip,
                .optional = intent.optional};
    copy.filter.reserve(intent.filter.size());
    // Each copied filter carries a null value in place of its own. This is enough because
    // lower_filter never reads the value.
    for (const FilterExpr& filter : intent.filter) copy.filter.push_back({filter.alias, filter.property, filter.op, nullptr});
    return lower_owned(std::move(copy));
}

}  // namespace tarnquill::core
