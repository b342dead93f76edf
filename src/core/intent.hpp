// The query intent: what the caller asks for, read from a JSON value.
#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <vector>

#include "core/ontology.hpp"
#include "json/error.hpp"
#include "json/value.hpp"

namespace tarnquill::core {

enum class FilterOp { Eq, Neq, Lt, Lte, Gt, Gte, In, Contains };

enum class AggregateFn { Count, Collect };

/// JSON key "class".
struct NodeRef {
    std::string class_name;
    std::string alias;
};

struct TraverseStep {
    std::string relationship;
    Direction direction = Direction::Out;
    NodeRef to;
    std::optional<std::uint32_t> min_hops;
    std::optional<std::uint32_t> max_hops;
};

struct FilterExpr {
    std::string alias;
    std::string property;
    FilterOp op = FilterOp::Eq;
    JsonValue value;  // any JSON value; null is a value here
};

struct ReturnItem {
    std::string alias;
    std::optional<std::string> property;
    std::optional<AggregateFn> aggregate;
    std::optional<std::string> as_name;
};

struct OrderBy {
    std::string alias;
    std::optional<std::string> property;
    bool descending = false;
};

/// JSON keys in declaration order: "start", "traverse", "filter",
/// "return", "order_by", "limit", "skip", "optional".
struct Intent {
    NodeRef start;
    std::vector<TraverseStep> traverse;
    std::vector<FilterExpr> filter;
    std::vector<ReturnItem> returns;  // JSON key "return"
    std::optional<OrderBy> order_by;
    std::optional<std::uint32_t> limit;
    std::optional<std::uint32_t> skip;
    bool optional = false;
};

/// Reading failure: a message without position (line 0).
using ReadError = json::JsonError;

/// Reads an intent from its object or array form, consuming the value.
[[nodiscard]] std::expected<Intent, ReadError> intent_from_json(JsonValue&& value);

[[nodiscard]] std::string_view to_text(FilterOp op);
[[nodiscard]] std::string_view to_text(AggregateFn fn);

}  // namespace tarnquill::core
