// The query intent: what the caller asks for, read from a JSON value.
#pragma once

#include <concepts>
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

    bool operator==(const NodeRef&) const = default;
};

struct TraverseStep {
    std::string relationship;
    Direction direction = Direction::Out;
    NodeRef to;
    std::optional<std::uint32_t> min_hops;
    std::optional<std::uint32_t> max_hops;

    bool operator==(const TraverseStep&) const = default;
};

struct FilterExpr {
    std::string alias;
    std::string property;
    FilterOp op = FilterOp::Eq;
    JsonValue value;  // any JSON value; null is a value here

    /// Field by field; the values without recursion, whatever their depth.
    bool operator==(const FilterExpr& other) const;
};

struct ReturnItem {
    std::string alias;
    std::optional<std::string> property;
    std::optional<AggregateFn> aggregate;
    std::optional<std::string> as_name;

    bool operator==(const ReturnItem&) const = default;
};

struct OrderBy {
    std::string alias;
    std::optional<std::string> property;
    bool descending = false;

    bool operator==(const OrderBy&) const = default;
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

    bool operator==(const Intent&) const = default;
};

/// Frees the filter values without allocating, leaving null in their
/// place; for an intent dropped on the way out of a failure, when memory
/// may be exhausted. An intent that was moved from holds no filters.
void drop_filter_values(Intent& intent) noexcept;

/// Reading failure: a message without position (line 0).
using ReadError = json::JsonError;

/// Reads an intent from its object or array form, consuming the value.
[[nodiscard]] std::expected<Intent, ReadError> intent_from_json(JsonValue&& value);

template <typename T>
concept IntentRecord = std::same_as<T, Intent> || std::same_as<T, NodeRef> || std::same_as<T, TraverseStep> ||
                       std::same_as<T, FilterExpr> || std::same_as<T, ReturnItem> || std::same_as<T, OrderBy>;

template <typename T>
concept IntentEnum = std::same_as<T, Direction> || std::same_as<T, FilterOp> || std::same_as<T, AggregateFn>;

/// The readers behind intent_from_json, one per record and enumeration.
/// A record is read from an object (by exact keys, visited in ascending
/// byte order) or from an array (its fields in declaration order); an
/// enumeration from its word or from a single-key object whose value is
/// null. Texts and JSON values are moved out of the consumed value.
template <typename T>
    requires IntentRecord<T> || IntentEnum<T>
[[nodiscard]] std::expected<T, ReadError> from_json(JsonValue&& value);

template <IntentRecord T>
[[nodiscard]] std::expected<T, ReadError> from_json_object(JsonValue::object_t&& object);

template <IntentRecord T>
[[nodiscard]] std::expected<T, ReadError> from_json_array(JsonValue::array_t&& array);

template <IntentEnum T>
[[nodiscard]] std::expected<T, ReadError> from_json_map(JsonValue::object_t&& map);

[[nodiscard]] std::string_view to_text(FilterOp op);
[[nodiscard]] std::string_view to_text(AggregateFn fn);

}  // namespace tarnquill::core
