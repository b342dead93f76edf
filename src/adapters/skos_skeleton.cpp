/*
 * Adds the fixed SKOS Concept class and the broader, narrower and related relationships to an
 * ontology, skipping any that it already holds.
 */
#include "adapters/skos_skeleton.hpp"

#include <algorithm>
#include <string>
#include <string_view>

namespace tarnquill::adapters {
namespace {

constexpr std::string_view skos_namespace = "http://www.w3.org/2004/02/skos/core#";

std::string skos_iri(std::string_view local) { return std::string(skos_namespace) + std::string(local); }

bool has_relationship(const core::Ontology& ontology, std::string_view name) {
    return std::ranges::any_of(ontology.relationships, [&](const core::Relationship& r) { return r.name == name; });
}

}  // namespace

void add_skos_skeleton(core::Ontology& ontology) {
    // Concept is added only when there are no classes at all. The relationships added below still
    // name Concept at both ends even when the existing classes include none by that name.
    if (ontology.classes.empty()) {
        ontology.classes.push_back(core::OntologyClass{
            .name = "Concept",
            .iri = skos_iri("Concept"),
            .super_classes = {},
            .description = "SKOS Concept",
        });
    }
    for (const std::string_view word : {"broader", "narrower", "related"}) {
        // Only an exact name match counts, so an existing "Broader" or "skos:broader" does not
        // prevent the addition.
        if (has_relationship(ontology, word)) continue;
        ontology.relationships.push_back(core::Relationship{
            .name = std::string(word),
            .iri = skos_iri(word),
            .from_class = "Concept",
            .to_class = "Concept",
            .direction = core::Direction::Out,
        });
    }
}

}  // namespace tarnquill::adapters
