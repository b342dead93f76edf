/*
 * Compares filters, frees filter values and names the operator and aggregate enumerations in
 * lowercase words. Deep comparison and freeing of JSON values are left to the json helpers.
 */
#include "core/intent.hpp"

#include "json/deep.hpp"
#include "json/tree.hpp"

namespace tarnquill::core {

bool FilterExpr::operator==(const FilterExpr& other) const {
    // The && short-circuits, so the possibly costly deep comparison runs only when the cheaper
    // fields already match.
    return alias == other.alias && property == other.property && op == other.op && json::deep_equal(value, other.value);
}

void drop_filter_values(Intent& intent) noexcept {
    for (FilterExpr& filter : intent.filter) json::dismantle(filter.value);
}

std::string_view to_text(FilterOp op) {
    switch (op) {
        case FilterOp::Eq: return "eq";
        case FilterOp::Neq: return "neq";
        case FilterOp::Lt: return "lt";
        case FilterOp::Lte: return "lte";
        case FilterOp::Gt: return "gt";
        case FilterOp::Gte: return "gte";
        case FilterOp::In: return "in";
        case FilterOp::Contains: return "contains";
    }
    // A value outside the enumerators falls back to "eq", and the same happens for aggregates with
    // "count".
    return "eq";
}

std::string_view to_text(AggregateFn fn) {
    switch (fn) {
        case AggregateFn::Count: return "count";
        case AggregateFn::Collect: return "collect";
    }
    return "count";
}

}  // namespace tarnquill::core
