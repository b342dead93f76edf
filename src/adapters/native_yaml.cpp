#include "adapters/native_yaml.hpp"

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "yaml/mapper.hpp"

namespace tarnquill::adapters {
namespace {

// Only the exact words "in" and "both" turn a relationship around; every
// other text, and none, leaves it outgoing.
core::Direction native_direction(std::optional<std::string_view> text) {
    if (text == "in") return core::Direction::In;
    if (text == "both") return core::Direction::Both;
    return core::Direction::Out;
}

// The document maps one to one onto the ontology's own records, so they
// are read in place; the names printed in type failures are the format's.
// Fields the format does not have (the IRIs) keep their empty defaults.

yaml::Shape<core::OntologyClass> native_class_shape() {
    static constexpr yaml::Field<core::OntologyClass> fields[] = {
        yaml::field<&core::OntologyClass::name>("name", yaml::required),
        yaml::field<&core::OntologyClass::super_classes>("super_classes"),
        yaml::field<&core::OntologyClass::description>("description"),
    };
    return {"NativeClass", fields};
}

yaml::Shape<core::Relationship> native_rel_shape() {
    static constexpr yaml::Field<core::Relationship> fields[] = {
        yaml::field<&core::Relationship::name>("name", yaml::required),
        yaml::field<&core::Relationship::from_class>("from_class"),
        yaml::field<&core::Relationship::to_class>("to_class"),
        yaml::converted_field<&core::Relationship::direction, native_direction>("direction"),
    };
    return {"NativeRel", fields};
}

yaml::Shape<core::Property> native_prop_shape() {
    static constexpr yaml::Field<core::Property> fields[] = {
        yaml::field<&core::Property::name>("name", yaml::required),
        yaml::field<&core::Property::owner_class>("owner_class", yaml::required),
        yaml::converted_field<&core::Property::datatype, native_datatype>("datatype"),
        yaml::field<&core::Property::required>("required"),
        yaml::field<&core::Property::unique>("unique"),
    };
    return {"NativeProp", fields};
}

yaml::Shape<core::Ontology> native_ontology_shape() {
    static constexpr yaml::Field<core::Ontology> fields[] = {
        yaml::field<&core::Ontology::namespaces>("namespaces"),
        yaml::list_field<&core::Ontology::classes, native_class_shape>("classes", yaml::required),
        yaml::list_field<&core::Ontology::relationships, native_rel_shape>("relationships"),
        yaml::list_field<&core::Ontology::properties, native_prop_shape>("properties"),
    };
    return {"NativeOntology", fields};
}

// Whether `text` lower-cased is `word`, which is lower-case ASCII.
bool is_ascii_lower_of(std::string_view text, std::string_view word) {
    if (text.size() != word.size()) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if ((c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c) != word[i]) return false;
    }
    return true;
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
    struct Named {
        std::string_view name;
        core::Datatype datatype;
    };
    static constexpr Named datatypes[] = {
        {"int", core::Datatype::Integer},       {"integer", core::Datatype::Integer},
        {"float", core::Datatype::Float},       {"double", core::Datatype::Float},
        {"decimal", core::Datatype::Float},     {"bool", core::Datatype::Boolean},
        {"boolean", core::Datatype::Boolean},   {"date", core::Datatype::Date},
        {"datetime", core::Datatype::Datetime}, {"date_time", core::Datatype::Datetime},
        {"iri", core::Datatype::Iri},           {"uri", core::Datatype::Iri},
    };
    for (const Named& named : datatypes) {
        if (is_ascii_lower_of(*name, named.name)) return named.datatype;
    }
    return core::Datatype::String;
}

std::expected<core::Ontology, core::EngineError> load_native_yaml(std::string_view content) {
    auto ontology = yaml::read_document(content, native_ontology_shape());
    if (!ontology) return std::unexpected(core::EngineError::yaml(std::move(ontology.error().text)));
    ontology->source.format = "native_yaml";
    return std::move(*ontology);
}

}  // namespace tarnquill::adapters
