/*
 * Emits the Cypher 5 and GQL forms by running the shared writer with each dialect's words, passing
 * the parameters through unchanged.
 */
#include "core/dialects.hpp"

#include <utility>

namespace tarnquill::core {

BuildOutput emit_cypher5(const QueryPlan& plan, ParamMap params) {
    return {write_query(plan, cypher5_words), std::move(params)};
}

BuildOutput emit_gql(const QueryPlan& plan, ParamMap params) {
    return {write_query(plan, gql_words), std::move(params)};
}

}  // namespace tarnquill::core
