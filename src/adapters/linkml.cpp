/*
 * Reads a LinkML schema written in YAML into the core ontology model. The three yaml_shape
 * overloads tell the YAML mapper how to fill the schema, its classes and its slot definitions, and
 * only `classes` must be present. resolve_slots makes a first pass over the parsed schema. It
 * sorts each slot definition by its range and records, for every slot a class lists, which
 * definition that slot uses. load_linkml then walks the classes in the same order and consumes
 * those records with a running counter, emitting one class plus a relationship or property per
 * usable slot. The first pass also counts both kinds, so the output vectors are reserved to their
 * exact size.
 */
#include "adapters/linkml.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include <tsl/ordered_map.h>

#include "yaml/mapper.hpp"

namespace tarnquill::adapters {
namespace {

// One entry of the schema's `classes` map. `is_a` becomes the only super class, and `slots` lists
// slot names that are looked up in the schema's `slots` map.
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

// The whole document. The map keys of `classes` and `slots` are the class and slot names, and the
// maps keep document order, which later gives each definition a stable position.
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

// What a slot definition gives each class that lists it.
enum class SlotUse : std::uint8_t { Nothing, Relationship, Property };

// Each listed slot resolved once, in class and list order: the index of its
// definition in the schema's `slots` map, or `unused` when it yields nothing.
struct ResolvedSlots {
    // The definition positions are stored as 32-bit values, so the largest value cannot be a real
    // position in any practical schema and serves as the marker.
    static constexpr std::uint32_t unused = UINT32_MAX;
    std::vector<SlotUse> uses;  // by definition
    std::vector<std::uint32_t> definitions;
    std::size_t relationships = 0;
    std::size_t properties = 0;
};

// Example: class Person lists [knows, age, nick]. knows has range Person, age has range integer,
// and nick has no definition. That gives uses [Relationship, Property], definitions [0, 1,
// unused], one relationship and one property.
ResolvedSlots resolve_slots(const LinkMlSchema& schema) {
    // The range test against the class names is made once per definition,
    // not once per class that lists it.
    ResolvedSlots resolved;
    std::vector<SlotUse>& uses = resolved.uses;
    uses.reserve(schema.slots.size());
    for (const auto& [name, slot] : schema.slots) {
        if (!slot.range) {
            uses.push_back(SlotUse::Nothing);
        } else {
            // The range must equal a class key exactly. Any other range, such as "integer", makes
            // a property whose datatype comes from linkml_datatype.
            uses.push_back(schema.classes.contains(*slot.range) ? SlotUse::Relationship : SlotUse::Property);
        }
    }
    for (const auto& [owner, cls] : schema.classes) {
        for (const std::string& slot_name : cls.slots) {
            const auto definition = schema.slots.find(slot_name);
            // A listed name with no definition gets the position one past the end, which the next
            // line turns into Nothing. An undefined slot is therefore skipped just like a
            // definition with no range.
            const std::size_t index = definition == schema.slots.end()
                                          ? uses.size()
                                          : static_cast<std::size_t>(definition - schema.slots.begin());
            const SlotUse use = index < uses.size() ? uses[index] : SlotUse::Nothing;
            if (use == SlotUse::Nothing) {
                resolved.definitions.push_back(ResolvedSlots::unused);
                continue;
            }
            resolved.definitions.push_back(static_cast<std::uint32_t>(index));
            // These counts feed the reserve calls in load_linkml.
            ++(use == SlotUse::Relationship ? resolved.relationships : resolved.properties);
        }
    }
    return resolved;
}

}  // namespace

// Matching is exact and case-sensitive, so "Integer", "int64" or any unknown range falls through
// to String.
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
    // Only the mapper's failure text is kept, wrapped as a Yaml engine error.
    if (!schema) return std::unexpected(core::EngineError::yaml(std::move(schema.error().text)));

    const ResolvedSlots resolved = resolve_slots(*schema);
    core::Ontology ontology;
    ontology.classes.reserve(schema->classes.size());
    ontology.relationships.reserve(resolved.relationships);
    ontology.properties.reserve(resolved.properties);
    // Only the presence of the "linkml" prefix counts, not its value.
    const bool classes_have_iris = schema->prefixes.contains("linkml");
    // This is the position in resolved.definitions. It advances once per listed slot, in the same
    // class and list order resolve_slots used, so the two loops must keep iterating identically.
    std::size_t listed = 0;
    for (auto entry = schema->classes.begin(); entry != schema->classes.end(); ++entry) {
        const std::string& name = entry->first;
        // A tsl::ordered_map iterator exposes `second` as const, and value() gives the mutable
        // reference that lets the description and is_a be moved out.
        LinkMlClass& cls = entry.value();
        core::OntologyClass out{
            .name = name, .iri = std::nullopt, .super_classes = {}, .description = std::move(cls.description)};
        // The IRI is the bare class name and is not expanded with any prefix.
        if (classes_have_iris) out.iri = name;
        if (cls.is_a) out.super_classes.push_back(std::move(*cls.is_a));
        ontology.classes.push_back(std::move(out));
        for (const std::string& slot_name : cls.slots) {
            const std::uint32_t index = resolved.definitions[listed++];
            if (index == ResolvedSlots::unused) continue;
            // The index is a position in the ordered map, whose iterators are random access, so
            // adding it to begin() reaches the definition directly.
            const LinkMlSlot& slot = (schema->slots.begin() + index)->second;
            // A Relationship or Property use implies the slot had a range, so *slot.range below is
            // set.
            if (resolved.uses[index] == SlotUse::Relationship) {
                ontology.relationships.push_back(core::Relationship{
                    .name = slot_name,
                    .iri = slot.slot_uri,
                    .from_class = name,
                    .to_class = *slot.range,
                    .direction = core::Direction::Out,
                });
                continue;
            }
            ontology.properties.push_back(core::Property{
                .name = slot_name,
                .iri = slot.slot_uri,
                .owner_class = name,
                .datatype = linkml_datatype(*slot.range),
                .required = slot.required == true,
                .unique = false,
            });
        }
    }
    // The prefixes move to the ontology only after the loop, once the "linkml" check is done. The
    // schema's id becomes the source URI and its name the source version.
    ontology.namespaces = std::move(schema->prefixes);
    ontology.source.format = "linkml";
    ontology.source.uri = std::move(schema->id);
    ontology.source.version = std::move(schema->name);
    return ontology;
}

}  // namespace tarnquill::adapters
