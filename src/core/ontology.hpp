// The one ontology model that every loader fills and the query core reads.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <tsl/ordered_map.h>

#include "json/value.hpp"

namespace tarnquill::core {

using json::JsonValue;

enum class Datatype { String, Integer, Float, Boolean, Date, Datetime, Iri };

enum class ConstraintKind { MinCount, MaxCount, Datatype, Pattern, In };

/// Direction of an ontology relationship and of an intent's traversal step.
enum class Direction { Out, In, Both };

struct OntologyClass {
    std::string name;
    std::optional<std::string> iri;
    std::vector<std::string> super_classes;
    std::optional<std::string> description;
};

struct Relationship {
    std::string name;
    std::optional<std::string> iri;
    std::optional<std::string> from_class;
    std::optional<std::string> to_class;
    Direction direction = Direction::Out;
};

struct Property {
    std::string name;
    std::optional<std::string> iri;
    std::string owner_class;
    Datatype datatype = Datatype::String;
    bool required = false;
    bool unique = false;
};

struct Constraint {
    ConstraintKind kind = ConstraintKind::MinCount;
    std::string target_class;
    std::optional<std::string> property;
    std::optional<JsonValue> value;  // a present JSON null is a value
};

struct OntologySource {
    std::optional<std::string> format;
    std::optional<std::string> uri;
    std::optional<std::string> version;
};

/// Prefix to namespace IRI in insertion order. Add entries with
/// insert_or_assign: a repeated prefix keeps its first position and takes
/// the last value.
using NamespaceMap = tsl::ordered_map<std::string, std::string>;

struct Ontology {
    std::vector<OntologyClass> classes;
    std::vector<Relationship> relationships;
    std::vector<Property> properties;
    std::vector<Constraint> constraints;
    NamespaceMap namespaces;
    OntologySource source;
};

/// Exchanges the contents of the two ontologies member by member. Unlike a
/// move, which allocates for the namespace map's storage, it never
/// allocates, so it cannot fail with part of the contents moved.
void swap(Ontology& left, Ontology& right) noexcept;

/// Frees the constraint values without allocating, leaving null in their
/// place; for an ontology dropped when memory may be exhausted.
void drop_constraint_values(Ontology& ontology) noexcept;

[[nodiscard]] std::string_view to_text(Datatype datatype);
[[nodiscard]] std::string_view to_text(ConstraintKind kind);
[[nodiscard]] std::string_view to_text(Direction direction);

[[nodiscard]] std::optional<Datatype> datatype_from_text(std::string_view word);
[[nodiscard]] std::optional<ConstraintKind> constraint_kind_from_text(std::string_view word);
[[nodiscard]] std::optional<Direction> direction_from_text(std::string_view word);

// The JSON form: optional fields appear only when given, "super_classes"
// only when not empty.
[[nodiscard]] JsonValue to_json(const OntologyClass& cls);
[[nodiscard]] JsonValue to_json(const Relationship& relationship);
[[nodiscard]] JsonValue to_json(const Property& property);
[[nodiscard]] JsonValue to_json(const Constraint& constraint);
[[nodiscard]] JsonValue to_json(const OntologySource& source);
[[nodiscard]] JsonValue ontology_to_json(const Ontology& ontology);

}  // namespace tarnquill::core
