// Name-based queries over the class hierarchy. Super-class lists may name
// classes that have no record and may form cycles; every walk terminates.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/ontology.hpp"
#include "core/ontology_index.hpp"

namespace tarnquill::core {

/// `name` first, then every class that reaches it through super classes,
/// over every class record (duplicate names included).
[[nodiscard]] std::vector<std::string> descendants(const Ontology& ontology, std::string_view name);

/// `name` first, then every super-class name reached upwards, following
/// only the first record of each name.
[[nodiscard]] std::vector<std::string> ancestors(const Ontology& ontology, std::string_view name);

/// Whether `sub` is `super` or one of its descendants.
[[nodiscard]] bool is_subclass_of(const Ontology& ontology, std::string_view sub, std::string_view super);

/// The first property, in property order, named `property` and owned by
/// `cls` or one of its ancestors; nullptr when there is none.
[[nodiscard]] const Property* find_property(const Ontology& ontology, std::string_view cls,
                                            std::string_view property);

// The same four queries over an indexed ontology, with the same answers
// (lists in the same order, the same property record). Each costs in
// proportion to the part of the hierarchy it walks.

[[nodiscard]] std::vector<std::string> descendants(const IndexedOntology& indexed, std::string_view name);

[[nodiscard]] std::vector<std::string> ancestors(const IndexedOntology& indexed, std::string_view name);

/// Walks downwards from `super` and upwards from `sub` (over every record
/// of each name) in turns, an edge at a time, and stops as soon as either
/// walk meets the other's start or runs out: the answer costs about twice
/// the shorter walk.
[[nodiscard]] bool is_subclass_of(const IndexedOntology& indexed, std::string_view sub, std::string_view super);

[[nodiscard]] const Property* find_property(const IndexedOntology& indexed, std::string_view cls,
                                            std::string_view property);

}  // namespace tarnquill::core
