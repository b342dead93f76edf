// The dialect-free description of one query, written out as text by the
// emitter.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "core/intent.hpp"
#include "core/ontology.hpp"

namespace tarnquill::core {

struct NodePattern {
    std::string alias;
    std::vector<std::string> labels;

    friend bool operator==(const NodePattern&, const NodePattern&) = default;
};

struct RelPattern {
    std::string rel_type;
    std::optional<std::uint32_t> min_hops;
    std::optional<std::uint32_t> max_hops;
    Direction direction = Direction::Out;

    friend bool operator==(const RelPattern&, const RelPattern&) = default;
};

/// `rels[i]` joins `nodes[i]` and `nodes[i + 1]`, so a path holds exactly
/// one node more than it has relationships.
struct PathPattern {
    std::vector<NodePattern> nodes;
    std::vector<RelPattern> rels;

    friend bool operator==(const PathPattern&, const PathPattern&) = default;
};

/// A filter that refers to its value only by parameter name.
struct Condition {
    std::string alias;
    std::string property;
    std::string param;
    FilterOp op = FilterOp::Eq;

    friend bool operator==(const Condition&, const Condition&) = default;
};

struct VariableExpr {
    std::string alias;

    friend bool operator==(const VariableExpr&, const VariableExpr&) = default;
};

struct PropertyExpr {
    std::string alias;
    std::string property;

    friend bool operator==(const PropertyExpr&, const PropertyExpr&) = default;
};

struct AggregateExpr {
    AggregateFn fn = AggregateFn::Count;
    std::string alias;
    std::optional<std::string> property;

    friend bool operator==(const AggregateExpr&, const AggregateExpr&) = default;
};

using ProjectionExpr = std::variant<VariableExpr, PropertyExpr, AggregateExpr>;

struct Projection {
    ProjectionExpr expression;
    std::optional<std::string> as_name;

    friend bool operator==(const Projection&, const Projection&) = default;
};

struct QueryPlan {
    std::vector<PathPattern> paths;
    bool optional = false;
    std::vector<Condition> conditions;
    std::vector<Projection> projections;
    std::optional<OrderBy> order_by;
    std::optional<std::uint32_t> limit;
    std::optional<std::uint32_t> skip;

    friend bool operator==(const QueryPlan&, const QueryPlan&) = default;
};

}  // namespace tarnquill::core
