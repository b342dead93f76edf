#include "adapters/linkml.hpp"

#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include <tsl/ordered_map.h>

#include "yaml/mapper.hpp"

namespace tarnquill::adapters {
namespace {

struct LinkMlClass {
    std::optional<std::string> is_a;
    std::vector<std::string> slots;
    std::optional<std::string> description;
};

yaml::Shape<LinkMlClass> yaml_shape(std::type_identity<LinkMlClass>) {
    static constexpr yaml::Field<LinkMlClass> fields[] = {
        yaml::field<&LinkMlClass::is_a>("is_a"),
        yaml::field<&LinkMlClass::slots>("slots"),
        yaml::field<&LinkMlClass::description>("description"),
    };
    return {"LinkMlClass", fields};
}

struct LinkMlSlot {
    std::optional<std::string> range;
    std::optional<bool> required;
    std::optional<bool> multivalued;  // read to be checked, then dropped
    std::optional<std::string> slot_uri;
};

yaml::Shape<LinkMlSlot> yaml_shape(std::type_identity<LinkMlSlot>) {
    static constexpr yaml::Field<LinkMlSlot> fields[] = {
        yaml::field<&LinkMlSlot::range>("range"),
        yaml::field<&LinkMlSlot::required>("required"),
        yaml::field<&LinkMlSlot::multivalued>("multivalued"),
        yaml::field<&LinkMlSlot::slot_uri>("slot_uri"),
    };
    return {"LinkMlSlot", fields};
}

struct LinkMlSchema {
    std::optional<std::string> id;
    std::optional<std::string> name;
    core::NamespaceMap prefixes;
    std::optional<std::string> default_range;  // read to be checked, then dropped
    tsl::ordered_map<std::string, LinkMlClass> classes;
    tsl::ordered_map<std::string, LinkMlSlot> slots;
};

yaml::Shape<LinkMlSchema> yaml_shape(std::type_identity<LinkMlSchema>) {
    static constexpr yaml::Field<LinkMlSchema> fields[] = {
        yaml::field<&LinkMlSchema::id>("id"),
        yaml::field<&LinkMlSchema::name>("name"),
        yaml::field<&LinkMlSchema::prefixes>("prefixes"),
        yaml::field<&LinkMlSchema::default_range>("default_range"),
        yaml::field<&LinkMlSchema::classes>("classes", yaml::required),
        yaml::field<&LinkMlSchema::slots>("slots"),
    };
    return {"LinkMlSchema", fields};
}

// The relationship or property that slot `slot_name` gives class `owner`,
// if its definition has a range.
void add_slot(core::Ontology& ontology, const LinkMlSchema& schema, const std::string& owner,
              const std::string& slot_name) {
    const auto definition = schema.slots.find(slot_name);
    if (definition == schema.slots.end()) return;
    const LinkMlSlot& slot = definition->second;
    if (!slot.range) return;
    const std::string& range = *slot.range;
    if (schema.classes.contains(range)) {
        ontology.relationships.push_back(core::Relationship{
            .name = slot_name,
            .iri = slot.slot_uri,
            .from_class = owner,
            .to_class = range,
            .direction = core::Direction::Out,
        });
        return;
    }
    ontology.properties.push_back(core::Property{
        .name = slot_name,
        .iri = slot.slot_uri,
        .owner_class = owner,
        .datatype = linkml_datatype(range),
        .required = slot.required == true,
        .unique = false,
    });
}

}  // namespace

core::Datatype linkml_datatype(std::string_view range) {
    if (range == "int" || range == "integer") return core::Datatype::Integer;
    if (range == "float" || range == "double" || range == "decimal") return core::Datatype::Float;
    if (range == "bool" || range == "boolean") return core::Datatype::Boolean;
    if (range == "date") return core::Datatype::Date;
    if (range == "datetime") return core::Datatype::Datetime;
    if (range == "uri" || range == "curie" || range == "ncname") return core::Datatype::Iri;
    return core::Datatype::String;
}

std::expected<core::Ontology, core::EngineError> load_linkml(std::string_view content) {
    auto schema = yaml::read_document<LinkMlSchema>(content);
    if (!schema) return std::unexpected(core::EngineError::yaml(std::move(schema.error().text)));

    core::Ontology ontology;
    // Only the presence of the "linkml" prefix counts, not its value.
    const bool classes_have_iris = schema->prefixes.contains("linkml");
    ontology.classes.reserve(schema->classes.size());
    for (auto entry = schema->classes.begin(); entry != schema->classes.end(); ++entry) {
        const std::string& name = entry->first;
        // The keys stay for the range look-ups; the bodies can be taken.
        LinkMlClass& cls = entry.value();
        core::OntologyClass out{
            .name = name, .iri = std::nullopt, .super_classes = {}, .description = std::move(cls.description)};
        if (classes_have_iris) out.iri = name;
        if (cls.is_a) out.super_classes.push_back(std::move(*cls.is_a));
        ontology.classes.push_back(std::move(out));
        for (const std::string& slot_name : cls.slots) add_slot(ontology, *schema, name, slot_name);
    }
    ontology.namespaces = std::move(schema->prefixes);
    ontology.source.format = "linkml";
    ontology.source.uri = std::move(schema->id);
    ontology.source.version = std::move(schema->name);
    return ontology;
}

}  // namespace tarnquill::adapters
