// Small builders for ontologies and intents used by the query tests.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/intent.hpp"
#include "core/ontology.hpp"

namespace tarnquill::core::testing {

// Only name and super classes are set; iri and description keep the OntologyClass defaults, which
// to_json leaves out.
inline OntologyClass cls(std::string name, std::vector<std::string> super_classes = {}) {
    OntologyClass record;
    record.name = std::move(name);
    record.super_classes = std::move(super_classes);
    return record;
}

// A nullopt end leaves that side of the relationship open; the validation tests expect any known
// class to be accepted there.
inline Relationship rel(std::string name, std::optional<std::string> from, std::optional<std::string> to) {
    Relationship record;
    record.name = std::move(name);
    record.from_class = std::move(from);
    record.to_class = std::move(to);
    return record;
}

// Datatype, iri, required and unique keep their defaults, so every property built here is a string
// that is neither required nor unique.
inline Property prop(std::string name, std::string owner) {
    Property record;
    record.name = std::move(name);
    record.owner_class = std::move(owner);
    return record;
}

// Hop bounds default to unset, and nothing here checks that min_hops is at most max_hops.
inline TraverseStep step(std::string relationship, Direction direction, std::string to_class, std::string to_alias,
                         std::optional<std::uint32_t> min_hops = std::nullopt,
                         std::optional<std::uint32_t> max_hops = std::nullopt) {
    TraverseStep record;
    record.relationship = std::move(relationship);
    record.direction = direction;
    // The target node is a class and alias pair, filled in that order.
    record.to = {std::move(to_class), std::move(to_alias)};
    record.min_hops = min_hops;
    record.max_hops = max_hops;
    return record;
}

// Braced initialisation fills the members in declaration order: alias, property, operator, then
// value; the item and order builders below work the same way.
inline FilterExpr filter(std::string alias, std::string property, FilterOp op, JsonValue value) {
    return {std::move(alias), std::move(property), op, std::move(value)};
}

inline ReturnItem item(std::string alias, std::optional<std::string> property = std::nullopt,
                       std::optional<AggregateFn> aggregate = std::nullopt,
                       std::optional<std::string> as_name = std::nullopt) {
    return {std::move(alias), std::move(property), aggregate, std::move(as_name)};
}

inline OrderBy order(std::string alias, std::optional<std::string> property, bool descending) {
    return {std::move(alias), std::move(property), descending};
}

/// An intent binding `alias` to `class_name` and returning that alias.
inline Intent intent_on(std::string class_name, std::string alias) {
    Intent intent;
    // alias is copied here, not moved, because the return item on the next line still needs it;
    // swapping the two uses would leave the start alias moved-from.
    intent.start = {std::move(class_name), alias};
    intent.returns.push_back(item(std::move(alias)));
    return intent;
}

/// People who work at companies in cities. Employee is a Person and
/// Startup a Company; KNOWS has no end classes; FOUNDED names only its
/// origin. "badge" belongs to Employee alone.
inline Ontology company_ontology() {
    Ontology ontology;
    // Employee and Startup each name one super class, which is how the validator accepts them
    // where Person or Company is expected.
    ontology.classes = {cls("Person"), cls("Employee", {"Person"}), cls("Company"), cls("Startup", {"Company"}),
                        cls("City")};
    ontology.relationships = {rel("WORKS_AT", "Person", "Company"), rel("LOCATED_IN", "Company", "City"),
                              rel("KNOWS", std::nullopt, std::nullopt), rel("FOUNDED", "Person", std::nullopt)};
    // name is declared twice, on Person and on City, so property lookups must go through the owner
    // class. badge exists only on Employee, so a Person alias cannot use it.
    ontology.properties = {prop("name", "Person"), prop("age", "Person"), prop("badge", "Employee"),
                           prop("founded", "Company"), prop("name", "City")};
    return ontology;
}

}  // namespace tarnquill::core::testing
