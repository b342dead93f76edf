/*
 * Turns a query plan into Cypher text by appending to one growing string. write_query reserves an
 * estimated length, then writes the dialect's first line, the match over the joined paths, the
 * conditions, the projections and the ordering and paging lines. Every name goes through
 * append_query_name, and a condition writes only "$" and its parameter's name, so filter values
 * stay in the ParamMap. The render functions reuse the same appenders to give single pieces as
 * their own strings.
 */
#include "core/emit/cypher25.hpp"

#include <cstdint>
#include <optional>
#include <utility>

#include "text/escape.hpp"

namespace tarnquill::core {

using text::append_query_name;

// Maps each filter operator to its Cypher token. In and Contains are keywords, so a condition
// reads, for example, n.tags IN $param_0.
static std::string_view operator_text(FilterOp op) {
    switch (op) {
        case FilterOp::Eq: return "=";
        case FilterOp::Neq: return "<>";
        case FilterOp::Lt: return "<";
        case FilterOp::Lte: return "<=";
        case FilterOp::Gt: return ">";
        case FilterOp::Gte: return ">=";
        case FilterOp::In: return "IN";
        case FilterOp::Contains: return "CONTAINS";
    }
    return "";
}

// Returns the function name together with its opening parenthesis; the matching append_expression
// writes the closing one.
static std::string_view aggregate_text(AggregateFn fn) {
    switch (fn) {
        case AggregateFn::Count: return "count(";
        case AggregateFn::Collect: return "collect(";
    }
    return "";
}

static void append_number(std::string& out, std::uint32_t number) { out += std::to_string(number); }

// Writes (alias:Label1:Label2), with each name under the backtick rule; a node without labels
// gives (alias).
static void append_node(std::string& out, const NodePattern& node) {
    out += '(';
    append_query_name(out, node.alias);
    for (const std::string& label : node.labels) {
        out += ':';
        append_query_name(out, label);
    }
    out += ')';
}

// Both bounds give min..max unless both are 1 (a single hop, written
// without a range); one bound alone leaves the other end open.
static void append_hop_range(std::string& out, std::optional<std::uint32_t> min, std::optional<std::uint32_t> max) {
    if (!min && !max) return;
    if (min && max && *min == 1 && *max == 1) return;
    // For example, min 2 and max 5 give *2..5, min 3 alone gives *3.., and max 4 alone gives *..4.
    // The dots are written even when the bounds are equal, so 2 and 2 give *2..2.
    out += '*';
    if (min) append_number(out, *min);
    out += "..";
    if (max) append_number(out, *max);
}

// In gives <-[:TYPE]-, Out gives -[:TYPE]->, and any other direction gives -[:TYPE]- with no
// arrow. The hop range sits inside the brackets, after the type.
static void append_rel(std::string& out, const RelPattern& rel) {
    out += rel.direction == Direction::In ? "<-[:" : "-[:";
    append_query_name(out, rel.rel_type);
    append_hop_range(out, rel.min_hops, rel.max_hops);
    out += rel.direction == Direction::Out ? "]->" : "]-";
}

// Relationship i-1 joins node i-1 to node i, so rels must hold at least one fewer entry than
// nodes. An empty node list writes nothing.
static void append_path(std::string& out, const PathPattern& path) {
    if (path.nodes.empty()) return;
    append_node(out, path.nodes.front());
    for (std::size_t i = 1; i < path.nodes.size(); ++i) {
        append_rel(out, path.rels[i - 1]);
        append_node(out, path.nodes[i]);
    }
}

static void append_property_of(std::string& out, std::string_view alias, std::string_view property) {
    append_query_name(out, alias);
    out += '.';
    append_query_name(out, property);
}

// For example, this writes n.age >= $param_1. The parameter name is appended raw, without the
// backtick rule.
static void append_condition(std::string& out, const Condition& condition) {
    append_property_of(out, condition.alias, condition.property);
    out += ' ';
    out += operator_text(condition.op);
    out += " $";
    out += condition.param;
}

static void append_expression(std::string& out, const VariableExpr& expr) { append_query_name(out, expr.alias); }

static void append_expression(std::string& out, const PropertyExpr& expr) {
    append_property_of(out, expr.alias, expr.property);
}

// With no property this gives count(n); with one it gives count(n.name).
static void append_expression(std::string& out, const AggregateExpr& expr) {
    out += aggregate_text(expr.fn);
    if (expr.property) {
        append_property_of(out, expr.alias, *expr.property);
    } else {
        append_query_name(out, expr.alias);
    }
    out += ')';
}

static void append_projection(std::string& out, const Projection& projection) {
    // The visit picks the append_expression overload that matches the variant's alternative.
    std::visit([&out](const auto& expr) { append_expression(out, expr); }, projection.expression);
    if (!projection.as_name) return;
    out += " AS ";
    append_query_name(out, *projection.as_name);
}

template <typename Item, typename Append>
static void append_joined(std::string& out, const std::vector<Item>& items, std::string_view separator,
                          Append append) {
    // The separator goes only between items, so a single item is written bare and an empty list
    // writes nothing.
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0) out += separator;
        append(out, items[i]);
    }
}

template <typename Item, typename Append>
static std::vector<std::string> render_each(const std::vector<Item>& items, Append append) {
    std::vector<std::string> texts;
    texts.reserve(items.size());
    for (const Item& item : items) {
        std::string text;
        append(text, item);
        texts.push_back(std::move(text));
    }
    return texts;
}

// A first guess at the text's length, so that writing rarely reallocates.
static std::size_t estimated_length(const QueryPlan& plan) {
    // The constants are allowances for the punctuation and keywords around each piece. The
    // estimate only sizes the reservation, so a low guess costs a reallocation, not wrong text.
    std::size_t length = 64;
    for (const PathPattern& path : plan.paths) {
        for (const NodePattern& node : path.nodes) {
            length += node.alias.size() + 3;
            for (const std::string& label : node.labels) length += label.size() + 1;
        }
        for (const RelPattern& rel : path.rels) length += rel.rel_type.size() + 28;
    }
    for (const Condition& condition : plan.conditions) {
        length += condition.alias.size() + condition.property.size() + condition.param.size() + 16;
    }
    for (const Projection& projection : plan.projections) {
        length += 16 + (projection.as_name ? projection.as_name->size() + 4 : 0);
        // Every expression alternative has an alias, so the generic lambda compiles for each of
        // them.
        std::visit([&length](const auto& expr) { length += expr.alias.size(); }, projection.expression);
    }
    if (plan.order_by) length += plan.order_by->alias.size() + plan.order_by->property.value_or("").size() + 16;
    return length;
}

// The conditions of an optional match belong to its pattern, so they stand
// after WHERE whatever the dialect: a FILTER clause after OPTIONAL MATCH
// would drop the row of nulls that the match yields when nothing fits.
static std::string_view condition_keyword(const QueryPlan& plan, QueryWords words) {
    return plan.optional ? std::string_view{"WHERE"} : words.filter_keyword;
}

std::string write_query(const QueryPlan& plan, QueryWords words) {
    std::string out;
    out.reserve(estimated_length(plan));
    out += words.first_line;
    out += plan.optional ? "\nOPTIONAL MATCH " : "\nMATCH ";
    append_joined(out, plan.paths, ", ", append_path);
    // An empty condition list writes no keyword line at all, so the MATCH line is followed
    // directly by RETURN.
    if (!plan.conditions.empty()) {
        out += '\n';
        out += condition_keyword(plan, words);
        out += ' ';
        append_joined(out, plan.conditions, " AND ", append_condition);
    }
    out += "\nRETURN ";
    append_joined(out, plan.projections, ", ", append_projection);
    if (plan.order_by) {
        out += "\nORDER BY ";
        append_query_name(out, plan.order_by->alias);
        if (plan.order_by->property) {
            out += '.';
            append_query_name(out, *plan.order_by->property);
        }
        // The direction is always spelled out, so the output reads, for example, ORDER BY n.name
        // ASC rather than leaving ascending implied.
        out += plan.order_by->descending ? " DESC" : " ASC";
    }
    // Only absence omits these lines, so a skip of 0 still writes SKIP 0. SKIP always comes before
    // LIMIT.
    if (plan.skip) {
        out += "\nSKIP ";
        append_number(out, *plan.skip);
    }
    if (plan.limit) {
        out += "\nLIMIT ";
        append_number(out, *plan.limit);
    }
    return out;
}

BuildOutput emit_cypher25(const QueryPlan& plan, ParamMap params) {
    return {write_query(plan, cypher25_words), std::move(params)};
}

// Writes the path on its own, without MATCH, so callers can show or compare one pattern.
std::string render_path(const PathPattern& path) {
    std::string text;
    append_path(text, path);
    return text;
}

std::vector<std::string> render_conditions(const std::vector<Condition>& conditions) {
    return render_each(conditions, append_condition);
}

std::vector<std::string> render_projections(const std::vector<Projection>& projections) {
    return render_each(projections, append_projection);
}

}  // namespace tarnquill::core
