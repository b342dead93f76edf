// The OWL/RDFS vocabulary loader for Turtle documents, also the first step
// of the JSON-LD, SHACL and SKOS loaders.
#pragma once

#include <cstdint>
#include <expected>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "adapters/name_table.hpp"
#include "adapters/rdf_names.hpp"
#include "core/error.hpp"
#include "core/ontology.hpp"
#include "turtle/term.hpp"

namespace tarnquill::adapters {

/// What rdf:type last declared a property to be.
enum class PropertyKind : std::uint8_t { Undeclared, Datatype, Object };

/// The entries whose key a name is (kNoEntry where it is none), and the
/// property kind declared for it.
struct NameUses {
    std::uint32_t class_entry = kNoEntry;
    std::uint32_t range_entry = kNoEntry;
    std::uint32_t domain_entry = kNoEntry;
    PropertyKind kind = PropertyKind::Undeclared;
};

/// How a class's `iri` is written from its first declared subject.
enum class ClassIriForm : std::uint8_t {
    Bracketed,  // an IRI: "<", the IRI before its local part (`iri_head`), the class name, ">"
    Name,       // a blank node: the class name itself
    Text,       // anything else (a quoted triple): the text `iri_head` names
};

/// A class, in order of its first rdf:type owl:Class.
struct DeclaredClass {
    NameId name = kNoEntry;
    NameId iri_head = kNoEntry;
    ClassIriForm iri_form = ClassIriForm::Name;
};

/// The ends of one property as its rdfs:domain and rdfs:range give them
/// (kNoEntry where absent).
struct PropertyRange {
    NameId property = kNoEntry;
    NameId domain = kNoEntry;
    NameId range = kNoEntry;
};

/// One rdfs:domain object, linked to the next one of the same property.
struct DomainLink {
    NameId domain = kNoEntry;
    std::uint32_t next = kNoEntry;
};

/// The rdfs:domain objects of one property, in triple order, as a list
/// through TurtleOwlState::domain_links.
struct PropertyDomains {
    NameId property = kNoEntry;
    std::uint32_t first = kNoEntry;
    std::uint32_t last = kNoEntry;
    std::uint32_t count = 0;
    bool datatype_property = false;  // decided once the whole document is read
};

/// What one load collects while the document is read. Each name is kept
/// once, in `names`, and everything else refers to it by number. Classes,
/// ranges and domains are entries in order of their key's first
/// appearance, which is the order of the result.
struct TurtleOwlState {
    NameTable names;
    std::vector<NameUses> uses;  // by name number; a name past the end has no uses
    std::vector<DeclaredClass> classes;
    std::vector<std::pair<NameId, NameId>> sub_class_edges;  // (sub class, super class), in triple order
    std::vector<PropertyRange> ranges;
    std::vector<PropertyDomains> domains;
    std::vector<DomainLink> domain_links;
    // Where names that are not part of their term (blank nodes, literals,
    // quoted triples) are written before they are looked up.
    std::string subject_scratch;
    std::string object_scratch;
};

/// Files one triple into the state. Triples of no interest leave it unchanged.
void turtle_triple_handler(TurtleOwlState& state, const turtle::Term& subject, const turtle::Term& predicate,
                           const turtle::Term& object);

/// One relationship per range entry, in entry order, each from the domain
/// that the fold of the domains gave its entry.
[[nodiscard]] std::vector<core::Relationship> ranges_to_relationships(const TurtleOwlState& state);

/// Appends one string property per domain of a datatype property, in list order.
void datatype_properties(const TurtleOwlState& state, const PropertyDomains& property,
                         std::vector<core::Property>& out);

/// Reads an OWL/RDFS vocabulary from Turtle content (no base IRI). A
/// syntax error is a Parse error carrying the reader's message and place.
[[nodiscard]] std::expected<core::Ontology, core::EngineError> load_turtle_owl(std::string_view content);

}  // namespace tarnquill::adapters
