// The OWL/RDFS vocabulary loader for Turtle documents, also the first step
// of the JSON-LD, SHACL and SKOS loaders.
#pragma once

#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <tsl/ordered_map.h>

#include "adapters/rdf_names.hpp"
#include "core/error.hpp"
#include "core/ontology.hpp"
#include "turtle/term.hpp"

namespace tarnquill::adapters {

/// The ends of one property as its rdfs:domain and rdfs:range give them.
struct PropertyRange {
    std::optional<std::string> domain;
    std::optional<std::string> range;
};

/// What one load collects while the document is read. The maps keep their
/// keys in first-insertion order.
struct TurtleOwlState {
    std::vector<std::pair<std::string, std::string>> sub_class_edges;  // (sub class, super class)
    tsl::ordered_map<std::string, std::vector<std::string>> domains;
    tsl::ordered_map<std::string, PropertyRange> ranges;
    tsl::ordered_map<std::string, core::OntologyClass> classes;
    tsl::ordered_map<std::string, std::string> kinds;  // "datatype" or "object"
    tsl::ordered_map<std::string, std::vector<std::string>> datatype_properties;
};

/// Files one triple into the state. Triples of no interest leave it unchanged.
void turtle_triple_handler(TurtleOwlState& state, const turtle::Term& subject, const turtle::Term& predicate,
                           const turtle::Term& object);

/// One relationship per range entry, in map order.
[[nodiscard]] std::vector<core::Relationship> ranges_to_relationships(
    const tsl::ordered_map<std::string, PropertyRange>& ranges);

/// One string property per domain of a datatype property, in list order.
[[nodiscard]] std::vector<core::Property> datatype_properties(const std::string& property,
                                                              const std::vector<std::string>& domains);

/// Reads an OWL/RDFS vocabulary from Turtle content (no base IRI). A
/// syntax error is a Parse error carrying the reader's message and place.
[[nodiscard]] std::expected<core::Ontology, core::EngineError> load_turtle_owl(std::string_view content);

}  // namespace tarnquill::adapters
