#include "adapters/turtle_owl.hpp"

#include <optional>

#include "adapters/rdf_vocabulary.hpp"
#include "turtle/parser.hpp"

namespace tarnquill::adapters {

using turtle::Term;
using turtle::TermKind;

namespace iris = rdf_vocabulary;

static bool is_iri(const Term& term, std::string_view iri) { return term.kind == TermKind::Iri && term.value == iri; }

static std::uint32_t next_index(std::size_t size) { return static_cast<std::uint32_t>(size); }

static NameId subject_id(TurtleOwlState& state, const Term& subject) {
    return state.names.intern(rdf_subject_name_view(subject, state.subject_scratch));
}

static NameId object_id(TurtleOwlState& state, const Term& object) {
    return state.names.intern(rdf_object_name_view(object, state.object_scratch));
}

// The uses of a name that is about to become a key. The reference is
// valid until the next call.
static NameUses& uses_for(TurtleOwlState& state, NameId name) {
    if (name >= state.uses.size()) state.uses.resize(name + std::size_t{1});
    return state.uses[name];
}

static const NameUses& uses_of(const TurtleOwlState& state, NameId name) {
    static const NameUses none;
    return name < state.uses.size() ? state.uses[name] : none;
}

// The range entry of a property, created at the end with both ends absent.
static PropertyRange& range_entry(TurtleOwlState& state, NameId property) {
    NameUses& uses = uses_for(state, property);
    if (uses.range_entry == kNoEntry) {
        uses.range_entry = next_index(state.ranges.size());
        state.ranges.push_back(PropertyRange{.property = property});
    }
    return state.ranges[uses.range_entry];
}

static void file_domain(TurtleOwlState& state, NameId property, NameId domain) {
    NameUses& uses = uses_for(state, property);
    if (uses.domain_entry == kNoEntry) {
        uses.domain_entry = next_index(state.domains.size());
        state.domains.push_back(PropertyDomains{.property = property});
    }
    PropertyDomains& entry = state.domains[uses.domain_entry];
    const std::uint32_t link = next_index(state.domain_links.size());
    state.domain_links.push_back(DomainLink{.domain = domain});
    if (entry.last == kNoEntry) {
        entry.first = link;
    } else {
        state.domain_links[entry.last].next = link;
    }
    entry.last = link;
    ++entry.count;
}

// An IRI ends in its class's name, so only the part before it is kept
// (namespaces repeat, and are kept once as names are); a blank node's
// N-Triples form is its name.
static DeclaredClass declared_class(TurtleOwlState& state, const Term& subject, NameId name) {
    switch (subject.kind) {
        case TermKind::Iri: {
            const std::string_view iri = subject.value;
            const std::string_view head = iri.substr(0, iri.size() - state.names.text(name).size());
            return {.name = name, .iri_head = state.names.intern(head), .iri_form = ClassIriForm::Bracketed};
        }
        case TermKind::BlankNode: return {.name = name, .iri_form = ClassIriForm::Name};
        case TermKind::Literal:
        case TermKind::Triple: break;
    }
    // The subject's name has been looked up, so its scratch is free.
    std::string& text = state.subject_scratch;
    text.clear();
    turtle::append_ntriples(text, subject);
    return {.name = name, .iri_head = state.names.intern(text), .iri_form = ClassIriForm::Text};
}

static std::string class_iri(const TurtleOwlState& state, const DeclaredClass& declared) {
    const std::string_view name = state.names.text(declared.name);
    switch (declared.iri_form) {
        case ClassIriForm::Bracketed: {
            const std::string_view head = state.names.text(declared.iri_head);
            std::string iri;
            iri.reserve(head.size() + name.size() + 2);
            iri += '<';
            iri += head;
            iri += name;
            iri += '>';
            return iri;
        }
        case ClassIriForm::Name: return std::string(name);
        case ClassIriForm::Text: return std::string(state.names.text(declared.iri_head));
    }
    return {};
}

static void file_type(TurtleOwlState& state, const Term& subject, const Term& object) {
    if (is_iri(object, iris::owl_datatype_property)) {
        uses_for(state, subject_id(state, subject)).kind = PropertyKind::Datatype;
    } else if (is_iri(object, iris::owl_object_property)) {
        const NameId property = subject_id(state, subject);
        uses_for(state, property).kind = PropertyKind::Object;
        range_entry(state, property);
    } else if (is_iri(object, iris::owl_class)) {
        const NameId name = subject_id(state, subject);
        NameUses& uses = uses_for(state, name);
        if (uses.class_entry != kNoEntry) return;  // the first declaration wins
        uses.class_entry = next_index(state.classes.size());
        state.classes.push_back(declared_class(state, subject, name));
    }
}

// Names are made only for the triples that are filed: making them has no
// effect of its own, and most triples of a vocabulary are of no interest.
void turtle_triple_handler(TurtleOwlState& state, const Term& subject, const Term& predicate, const Term& object) {
    if (predicate.kind != TermKind::Iri) return;
    const std::string_view p = predicate.value;
    if (p == iris::rdfs_range) {
        const NameId property = subject_id(state, subject);
        const NameId range = object_id(state, object);
        range_entry(state, property).range = range;  // the last range wins
    } else if (p == iris::rdfs_domain) {
        const NameId property = subject_id(state, subject);
        file_domain(state, property, object_id(state, object));
    } else if (p == iris::rdfs_sub_class_of) {
        const NameId sub_class = subject_id(state, subject);
        state.sub_class_edges.emplace_back(sub_class, object_id(state, object));
    } else if (p == iris::rdf_type) {
        file_type(state, subject, object);
    }
}

static std::optional<std::string> name_or_none(const TurtleOwlState& state, NameId name) {
    if (name == kNoEntry) return std::nullopt;
    return std::string(state.names.text(name));
}

std::vector<core::Relationship> ranges_to_relationships(const TurtleOwlState& state) {
    std::vector<core::Relationship> relationships;
    relationships.reserve(state.ranges.size());
    for (const PropertyRange& ends : state.ranges) {
        relationships.push_back(core::Relationship{
            .name = std::string(state.names.text(ends.property)),
            .iri = std::nullopt,
            .from_class = name_or_none(state, ends.domain),
            .to_class = name_or_none(state, ends.range),
            .direction = core::Direction::Out,
        });
    }
    return relationships;
}

void datatype_properties(const TurtleOwlState& state, const PropertyDomains& property,
                         std::vector<core::Property>& out) {
    const std::string_view name = state.names.text(property.property);
    for (std::uint32_t link = property.first; link != kNoEntry; link = state.domain_links[link].next) {
        out.push_back(core::Property{
            .name = std::string(name),
            .iri = std::nullopt,
            .owner_class = std::string(state.names.text(state.domain_links[link].domain)),
            .datatype = core::Datatype::String,
            .required = false,
            .unique = false,
        });
    }
}

// Classes in order of first declaration, each with the super classes of
// all its rdfs:subClassOf triples in triple order, whether they came before
// or after the declaration; edges of names never declared are dropped.
// Turns each edge's sub class into its class entry and drops the edges of
// names never declared a class, keeping the rest in triple order.
static void keep_class_edges(TurtleOwlState& state) {
    std::size_t kept = 0;
    for (const auto& [sub_class, super_class] : state.sub_class_edges) {
        const std::uint32_t entry = uses_of(state, sub_class).class_entry;
        if (entry != kNoEntry) state.sub_class_edges[kept++] = {entry, super_class};
    }
    state.sub_class_edges.resize(kept);
}

// Classes in order of first declaration, each with the super classes of
// all its rdfs:subClassOf triples in triple order, whether they came before
// or after the declaration. The edges must have been through keep_class_edges.
static std::vector<core::OntologyClass> fold_classes(const TurtleOwlState& state) {
    std::vector<std::uint32_t> super_counts(state.classes.size(), 0);
    for (const auto& [entry, super_class] : state.sub_class_edges) ++super_counts[entry];
    std::vector<core::OntologyClass> classes;
    classes.reserve(state.classes.size());
    for (std::size_t entry = 0; entry < state.classes.size(); ++entry) {
        core::OntologyClass& cls = classes.emplace_back();
        cls.name = state.names.text(state.classes[entry].name);
        cls.iri = class_iri(state, state.classes[entry]);
        cls.super_classes.reserve(super_counts[entry]);
    }
    for (const auto& [entry, super_class] : state.sub_class_edges) {
        classes[entry].super_classes.emplace_back(state.names.text(super_class));
    }
    return classes;
}

// A property with domains whose kind is object, or that is undeclared but
// has a range, takes its first domain as the range entry's domain; any
// other is a datatype property with all its domains.
static void fold_domains(TurtleOwlState& state) {
    for (PropertyDomains& property : state.domains) {
        const NameUses& uses = uses_of(state, property.property);
        const bool to_range =
            uses.kind == PropertyKind::Undeclared ? uses.range_entry != kNoEntry : uses.kind == PropertyKind::Object;
        if (!to_range) {
            property.datatype_property = true;
            continue;
        }
        state.ranges[uses.range_entry].domain = state.domain_links[property.first].domain;
    }
}

static std::vector<core::Property> fold_properties(const TurtleOwlState& state) {
    std::size_t count = 0;
    for (const PropertyDomains& property : state.domains) {
        if (property.datatype_property) count += property.count;
    }
    std::vector<core::Property> properties;
    properties.reserve(count);
    for (const PropertyDomains& property : state.domains) {
        if (property.datatype_property) datatype_properties(state, property, properties);
    }
    return properties;
}

template <typename T>
static void release(T& container) {
    T().swap(container);
}

std::expected<core::Ontology, core::EngineError> load_turtle_owl(std::string_view content) {
    TurtleOwlState state;
    auto parsed = turtle::parse_turtle(content, [&state](const Term& subject, const Term& predicate, const Term& object) {
        turtle_triple_handler(state, subject, predicate, object);
    });
    if (!parsed) return std::unexpected(core::EngineError::parse(parsed.error().display()));

    // The result is built in steps, each list sized exactly and each step
    // freeing the working state that only it needed, so that state and
    // result together stay small. Classes come last: their many short
    // texts reuse the memory the earlier steps gave back.
    state.names.compact();
    core::Ontology ontology;
    keep_class_edges(state);
    fold_domains(state);
    release(state.uses);
    ontology.properties = fold_properties(state);
    release(state.domains);
    release(state.domain_links);
    ontology.relationships = ranges_to_relationships(state);
    release(state.ranges);
    ontology.classes = fold_classes(state);
    ontology.source.format = "turtle_owl";
    return ontology;
}

}  // namespace tarnquill::adapters
