#include "adapters/native_yaml.hpp"

#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include <tsl/ordered_map.h>

#include "yaml/mapper.hpp"

namespace tarnquill::adapters {
namespace {

struct NativeClass {
    std::string name;
    std::vector<std::string> super_classes;
    std::optional<std::string> description;
};

yaml::Shape<NativeClass> yaml_shape(std::type_identity<NativeClass>) {
    static constexpr yaml::Field<NativeClass> fields[] = {
        yaml::field<&NativeClass::name>("name", yaml::required),
        yaml::field<&NativeClass::super_classes>("super_classes"),
        yaml::field<&NativeClass::description>("description"),
    };
    return {"NativeClass", fields};
}

struct NativeRel {
    std::string name;
    std::optional<std::string> from_class;
    std::optional<std::string> to_class;
    std::optional<std::string> direction;
};

yaml::Shape<NativeRel> yaml_shape(std::type_identity<NativeRel>) {
    static constexpr yaml::Field<NativeRel> fields[] = {
        yaml::field<&NativeRel::name>("name", yaml::required),
        yaml::field<&NativeRel::from_class>("from_class"),
        yaml::field<&NativeRel::to_class>("to_class"),
        yaml::field<&NativeRel::direction>("direction"),
    };
    return {"NativeRel", fields};
}

struct NativeProp {
    std::string name;
    std::string owner_class;
    std::optional<std::string> datatype;
    bool required = false;
    bool unique = false;
};

yaml::Shape<NativeProp> yaml_shape(std::type_identity<NativeProp>) {
    static constexpr yaml::Field<NativeProp> fields[] = {
        yaml::field<&NativeProp::name>("name", yaml::required),
        yaml::field<&NativeProp::owner_class>("owner_class", yaml::required),
        yaml::field<&NativeProp::datatype>("datatype"),
        yaml::field<&NativeProp::required>("required"),
        yaml::field<&NativeProp::unique>("unique"),
    };
    return {"NativeProp", fields};
}

struct NativeOntology {
    core::NamespaceMap namespaces;
    std::vector<NativeClass> classes;
    std::vector<NativeRel> relationships;
    std::vector<NativeProp> properties;
};

yaml::Shape<NativeOntology> yaml_shape(std::type_identity<NativeOntology>) {
    static constexpr yaml::Field<NativeOntology> fields[] = {
        yaml::field<&NativeOntology::namespaces>("namespaces"),
        yaml::field<&NativeOntology::classes>("classes", yaml::required),
        yaml::field<&NativeOntology::relationships>("relationships"),
        yaml::field<&NativeOntology::properties>("properties"),
    };
    return {"NativeOntology", fields};
}

// Only the exact words "in" and "both" turn a relationship around; every
// other text, and none, leaves it outgoing.
core::Direction native_direction(const std::optional<std::string>& text) {
    if (text == "in") return core::Direction::In;
    if (text == "both") return core::Direction::Both;
    return core::Direction::Out;
}

std::string ascii_lower(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return lower;
}

}  // namespace

core::Datatype native_datatype(std::optional<std::string_view> name) {
    if (!name) return core::Datatype::String;
    // The names are compared after full Unicode lower-casing. Lower-casing
    // ASCII alone gives the same results: every name below is ASCII, so a
    // text can only match when its lower-cased form is all ASCII, and the
    // only non-ASCII characters whose full lower-case form is ASCII are
    // U+212A KELVIN SIGN (to "k", a letter no name holds) and U+0130 (to
    // "i" followed by the non-ASCII U+0307). Either way such a text names
    // no datatype.
    const std::string lower = ascii_lower(*name);
    if (lower == "int" || lower == "integer") return core::Datatype::Integer;
    if (lower == "float" || lower == "double" || lower == "decimal") return core::Datatype::Float;
    if (lower == "bool" || lower == "boolean") return core::Datatype::Boolean;
    if (lower == "date") return core::Datatype::Date;
    if (lower == "datetime" || lower == "date_time") return core::Datatype::Datetime;
    if (lower == "iri" || lower == "uri") return core::Datatype::Iri;
    return core::Datatype::String;
}

std::expected<core::Ontology, core::EngineError> load_native_yaml(std::string_view content) {
    auto document = yaml::read_document<NativeOntology>(content);
    if (!document) return std::unexpected(core::EngineError::yaml(std::move(document.error().text)));

    core::Ontology ontology;
    ontology.classes.reserve(document->classes.size());
    for (NativeClass& cls : document->classes) {
        ontology.classes.push_back(core::OntologyClass{
            .name = std::move(cls.name),
            .iri = std::nullopt,
            .super_classes = std::move(cls.super_classes),
            .description = std::move(cls.description),
        });
    }
    ontology.relationships.reserve(document->relationships.size());
    for (NativeRel& rel : document->relationships) {
        const core::Direction direction = native_direction(rel.direction);
        ontology.relationships.push_back(core::Relationship{
            .name = std::move(rel.name),
            .iri = std::nullopt,
            .from_class = std::move(rel.from_class),
            .to_class = std::move(rel.to_class),
            .direction = direction,
        });
    }
    ontology.properties.reserve(document->properties.size());
    for (NativeProp& prop : document->properties) {
        const core::Datatype datatype = native_datatype(prop.datatype);
        ontology.properties.push_back(core::Property{
            .name = std::move(prop.name),
            .iri = std::nullopt,
            .owner_class = std::move(prop.owner_class),
            .datatype = datatype,
            .required = prop.required,
            .unique = prop.unique,
        });
    }
    ontology.namespaces = std::move(document->namespaces);
    ontology.source.format = "native_yaml";
    return ontology;
}

}  // namespace tarnquill::adapters
