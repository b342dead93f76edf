// Name-based queries over the class hierarchy. Super-class lists may name
// classes that have no record and may form cycles; every walk terminates.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/ontology.hpp"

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

}  // namespace tarnquill::core
