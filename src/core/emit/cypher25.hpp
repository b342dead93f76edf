// Writing a query plan as Cypher text. Names pass through the backtick
// rule wherever they stand; filter values never enter the text, only the
// names of their parameters.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/plan.hpp"
#include "core/validate.hpp"

namespace tarnquill::core {

struct BuildOutput {
    std::string query;
    ParamMap params;
};

/// The words in which the dialects differ: the first line of the query and
/// the keyword that opens the line of conditions after a plain MATCH (after
/// OPTIONAL MATCH that keyword is WHERE in every dialect).
struct QueryWords {
    std::string_view first_line;
    std::string_view filter_keyword;
};

inline constexpr QueryWords cypher25_words{"CYPHER 25", "FILTER"};

/// The query text, lines joined by a single line feed with none after the
/// last: the first line, MATCH (or OPTIONAL MATCH), the conditions when
/// there are any, RETURN, then ORDER BY, SKIP and LIMIT when given.
/// Conditions of an optional match are always written after WHERE.
[[nodiscard]] std::string write_query(const QueryPlan& plan, QueryWords words);

/// The Cypher 25 text with the parameters passed through unchanged.
[[nodiscard]] BuildOutput emit_cypher25(const QueryPlan& plan, ParamMap params);

/// Nodes as (alias:Label), joined by their relationships in the
/// relationship's direction, with a hop range when bounds are given.
[[nodiscard]] std::string render_path(const PathPattern& path);

/// One text per condition: alias.property OP $param.
[[nodiscard]] std::vector<std::string> render_conditions(const std::vector<Condition>& conditions);

/// One text per projection, with " AS name" when an output name is given.
[[nodiscard]] std::vector<std::string> render_projections(const std::vector<Projection>& projections);

}  // namespace tarnquill::core
