// The Cypher 5 and GQL forms of a query. They are written from the plan
// with their own first line and condition keyword, never by rewriting
// finished text, so names in backticks are left exactly as written.
#pragma once

#include "core/emit/cypher25.hpp"
#include "core/plan.hpp"
#include "core/validate.hpp"

namespace tarnquill::core {

/// First line "CYPHER 5", conditions after WHERE.
inline constexpr QueryWords cypher5_words{"CYPHER 5", "WHERE"};

/// First line "SESSION SET QUERY LANGUAGE GQL", conditions after FILTER
/// (after WHERE when the match is optional).
inline constexpr QueryWords gql_words{"SESSION SET QUERY LANGUAGE GQL", "FILTER"};

[[nodiscard]] BuildOutput emit_cypher5(const QueryPlan& plan, ParamMap params);

[[nodiscard]] BuildOutput emit_gql(const QueryPlan& plan, ParamMap params);

}  // namespace tarnquill::core
