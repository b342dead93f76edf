/*
 * Gives the text forms of the ontology's enumerations and their reverse look-ups, a member-wise
 * swap, and the release of constraint values. It also builds the ontology's JSON form. Each
 * record's to_json fills an object held by a json::Tree and then takes it out. ontology_to_json
 * puts the arrays of records, the namespaces and the source into one tree in the same way.
 */
#include "core/ontology.hpp"

#include <array>
#include <utility>

#include "json/deep.hpp"
#include "json/tree.hpp"

namespace tarnquill::core {

std::string_view to_text(Datatype datatype) {
    switch (datatype) {
        case Datatype::String: return "string";
        case Datatype::Integer: return "integer";
        case Datatype::Float: return "float";
        case Datatype::Boolean: return "boolean";
        case Datatype::Date: return "date";
        case Datatype::Datetime: return "datetime";
        case Datatype::Iri: return "iri";
    }
    // Reached only by a value outside the enumerators, such as one cast from an integer. It
    // renders as the first word.
    return "string";
}

std::string_view to_text(ConstraintKind kind) {
    switch (kind) {
        case ConstraintKind::MinCount: return "min_count";
        case ConstraintKind::MaxCount: return "max_count";
        case ConstraintKind::Datatype: return "datatype";
        case ConstraintKind::Pattern: return "pattern";
        case ConstraintKind::In: return "in";
    }
    return "min_count";
}

std::string_view to_text(Direction direction) {
    switch (direction) {
        case Direction::Out: return "out";
        case Direction::In: return "in";
        case Direction::Both: return "both";
    }
    return "out";
}

// Reverse look-up over an enumeration's words, in enumerator order.
template <typename Enum, std::size_t N>
static std::optional<Enum> from_word(std::string_view word, const std::array<Enum, N>& all) {
    // The first enumerator whose word equals the input wins. The comparison is case-sensitive, so
    // "Date" finds nothing and "date" finds Date.
    for (Enum value : all) {
        if (to_text(value) == word) return value;
    }
    return std::nullopt;
}

std::optional<Datatype> datatype_from_text(std::string_view word) {
    static constexpr std::array all{Datatype::String, Datatype::Integer, Datatype::Float,
                                    Datatype::Boolean, Datatype::Date, Datatype::Datetime,
                                    Datatype::Iri};
    return from_word(word, all);
}

std::optional<ConstraintKind> constraint_kind_from_text(std::string_view word) {
    static constexpr std::array all{ConstraintKind::MinCount, ConstraintKind::MaxCount,
                                    ConstraintKind::Datatype, ConstraintKind::Pattern,
                                    ConstraintKind::In};
    return from_word(word, all);
}

std::optional<Direction> direction_from_text(std::string_view word) {
    static constexpr std::array all{Direction::Out, Direction::In, Direction::Both};
    return from_word(word, all);
}

// Every member of the record, each by its own non-allocating swap.
void swap(Ontology& left, Ontology& right) noexcept {
    left.classes.swap(right.classes);
    left.relationships.swap(right.relationships);
    left.properties.swap(right.properties);
    left.constraints.swap(right.constraints);
    left.namespaces.swap(right.namespaces);
    std::swap(left.source, right.source);
}

void drop_constraint_values(Ontology& ontology) noexcept {
    for (Constraint& constraint : ontology.constraints) {
        // Only constraints that hold a value are dismantled; the others have nothing to free.
        if (constraint.value) json::dismantle(*constraint.value);
    }
}

// The JSON form is built so that an allocation failing anywhere leaves no
// container outside the tree being built: containers are put in place
// empty and filled there, and only scalars (which free without allocating)
// stand on their own. The tree is dismantled if the failure drops it.

static void put_optional(JsonValue& object, const char* key, const std::optional<std::string>& text) {
    // An absent optional writes no key at all, so readers of the output see a missing key, not
    // null.
    if (text) object[key] = *text;
}

static void put_texts(JsonValue& object, const char* key, const std::vector<std::string>& texts) {
    JsonValue& array = object[key];
    // The array is put in place empty and reserved before filling, so the pushes that follow do
    // not reallocate.
    array = JsonValue::array();
    array.get_ptr<JsonValue::array_t*>()->reserve(texts.size());
    for (const std::string& text : texts) array.push_back(text);
}

JsonValue to_json(const OntologyClass& cls) {
    json::Tree object(JsonValue::object());
    (*object)["name"] = cls.name;
    put_optional(*object, "iri", cls.iri);
    // The key is left out when there are no super classes. An empty list therefore never appears
    // in the output.
    if (!cls.super_classes.empty()) put_texts(*object, "super_classes", cls.super_classes);
    put_optional(*object, "description", cls.description);
    return object.take();
}

JsonValue to_json(const Relationship& relationship) {
    json::Tree object(JsonValue::object());
    (*object)["name"] = relationship.name;
    put_optional(*object, "iri", relationship.iri);
    put_optional(*object, "from_class", relationship.from_class);
    put_optional(*object, "to_class", relationship.to_class);
    (*object)["direction"] = to_text(relationship.direction);
    return object.take();
}

JsonValue to_json(const Property& property) {
    json::Tree object(JsonValue::object());
    (*object)["name"] = property.name;
    put_optional(*object, "iri", property.iri);
    (*object)["owner_class"] = property.owner_class;
    (*object)["datatype"] = to_text(property.datatype);
    (*object)["required"] = property.required;
    (*object)["unique"] = property.unique;
    return object.take();
}

JsonValue to_json(const Constraint& constraint) {
    json::Tree object(JsonValue::object());
    (*object)["kind"] = to_text(constraint.kind);
    (*object)["target_class"] = constraint.target_class;
    put_optional(*object, "property", constraint.property);
    if (constraint.value) {
        JsonValue& value = (*object)["value"];
        // The constraint's value is deep-copied straight into the slot it will occupy, so it never
        // stands outside the tree. The "value" key is left out when the constraint has none.
        value = json::deep_copy(*constraint.value);
    }
    return object.take();
}

JsonValue to_json(const OntologySource& source) {
    json::Tree object(JsonValue::object());
    put_optional(*object, "format", source.format);
    put_optional(*object, "uri", source.uri);
    put_optional(*object, "version", source.version);
    return object.take();
}

// With room for every record, appending one never allocates while it
// holds the record's object.
template <typename Record>
static void put_array_of(JsonValue& object, const char* key, const std::vector<Record>& records) {
    JsonValue& array = object[key];
    array = JsonValue::array();
    array.get_ptr<JsonValue::array_t*>()->reserve(records.size());
    for (const Record& record : records) array.push_back(to_json(record));
}

JsonValue ontology_to_json(const Ontology& ontology) {
    json::Tree tree(JsonValue::object());
    JsonValue& object = *tree;
    put_array_of(object, "classes", ontology.classes);
    put_array_of(object, "relationships", ontology.relationships);
    put_array_of(object, "properties", ontology.properties);
    put_array_of(object, "constraints", ontology.constraints);
    JsonValue& namespaces = object["namespaces"];
    namespaces = JsonValue::object();
    // "namespaces" is always written as an object, even when it is empty, with one key per prefix
    // mapping to its IRI.
    for (const auto& [prefix, iri] : ontology.namespaces) namespaces[prefix] = iri;
    JsonValue& source = object["source"];
    // "source" is always present, but it can be an empty object when the format, URI and version
    // are all absent.
    source = to_json(ontology.source);
    return tree.take();
}

}  // namespace tarnquill::core
