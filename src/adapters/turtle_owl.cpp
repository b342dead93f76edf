#include "adapters/turtle_owl.hpp"

#include "adapters/rdf_vocabulary.hpp"
#include "turtle/parser.hpp"

namespace tarnquill::adapters {

using turtle::Term;
using turtle::TermKind;

namespace iris = rdf_vocabulary;

static constexpr std::string_view kDatatypeKind = "datatype";
static constexpr std::string_view kObjectKind = "object";

static bool is_iri(const Term& term, std::string_view iri) { return term.kind == TermKind::Iri && term.value == iri; }

static void file_type(TurtleOwlState& state, const Term& subject, std::string s, const Term& object) {
    if (is_iri(object, iris::owl_datatype_property)) {
        state.kinds.insert_or_assign(std::move(s), std::string(kDatatypeKind));
    } else if (is_iri(object, iris::owl_object_property)) {
        state.kinds.insert_or_assign(s, std::string(kObjectKind));
        state.ranges.try_emplace(std::move(s));
    } else if (is_iri(object, iris::owl_class)) {
        if (state.classes.contains(s)) return;
        core::OntologyClass cls;
        cls.name = s;
        cls.iri = turtle::to_ntriples(subject);
        state.classes.emplace(std::move(s), std::move(cls));
    }
}

// Names are made only for the triples that are filed: making them has no
// effect of its own, and most triples of a vocabulary are of no interest.
void turtle_triple_handler(TurtleOwlState& state, const Term& subject, const Term& predicate, const Term& object) {
    if (predicate.kind != TermKind::Iri) return;
    const std::string_view p = predicate.value;
    if (p == iris::rdfs_range) {
        state.ranges[rdf_subject_name(subject)].range = rdf_object_name(object);
    } else if (p == iris::rdfs_domain) {
        state.domains[rdf_subject_name(subject)].push_back(rdf_object_name(object));
    } else if (p == iris::rdfs_sub_class_of) {
        state.sub_class_edges.emplace_back(rdf_subject_name(subject), rdf_object_name(object));
    } else if (p == iris::rdf_type) {
        file_type(state, subject, rdf_subject_name(subject), object);
    }
}

std::vector<core::Relationship> ranges_to_relationships(const tsl::ordered_map<std::string, PropertyRange>& ranges) {
    std::vector<core::Relationship> relationships;
    relationships.reserve(ranges.size());
    for (const auto& [name, ends] : ranges) {
        core::Relationship relationship;
        relationship.name = name;
        relationship.from_class = ends.domain;
        relationship.to_class = ends.range;
        relationship.direction = core::Direction::Out;
        relationships.push_back(std::move(relationship));
    }
    return relationships;
}

std::vector<core::Property> datatype_properties(const std::string& property, const std::vector<std::string>& domains) {
    std::vector<core::Property> properties;
    properties.reserve(domains.size());
    for (const std::string& domain : domains) {
        core::Property record;
        record.name = property;
        record.owner_class = domain;
        record.datatype = core::Datatype::String;
        properties.push_back(std::move(record));
    }
    return properties;
}

static void fold_super_classes(TurtleOwlState& state) {
    for (auto& [sub_class, super_class] : state.sub_class_edges) {
        auto it = state.classes.find(sub_class);
        if (it == state.classes.end()) continue;
        it.value().super_classes.push_back(std::move(super_class));
    }
}

static void fold_domains(TurtleOwlState& state) {
    for (auto& [property, domains] : state.domains) {
        const auto kind = state.kinds.find(property);
        bool to_range = false;
        if (kind == state.kinds.end()) {
            to_range = state.ranges.contains(property);
        } else {
            to_range = kind->second == kObjectKind;
        }
        if (!to_range) {
            state.datatype_properties.insert_or_assign(property, domains);
            continue;
        }
        // An object property keeps only its first domain.
        if (!domains.empty()) state.ranges[property].domain = domains.front();
    }
}

std::expected<core::Ontology, core::EngineError> load_turtle_owl(std::string_view content) {
    TurtleOwlState state;
    auto parsed = turtle::parse_turtle(content, [&state](const Term& subject, const Term& predicate, const Term& object) {
        turtle_triple_handler(state, subject, predicate, object);
    });
    if (!parsed) return std::unexpected(core::EngineError::parse(parsed.error().display()));

    fold_super_classes(state);
    fold_domains(state);

    core::Ontology ontology;
    ontology.relationships = ranges_to_relationships(state.ranges);
    for (const auto& [property, domains] : state.datatype_properties) {
        auto records = datatype_properties(property, domains);
        std::move(records.begin(), records.end(), std::back_inserter(ontology.properties));
    }
    ontology.classes.reserve(state.classes.size());
    for (auto& entry : state.classes) ontology.classes.push_back(std::move(entry.second));
    ontology.source.format = "turtle_owl";
    return ontology;
}

}  // namespace tarnquill::adapters
