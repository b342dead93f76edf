/*
 * Reads a SKOS vocabulary as Turtle, adds the fixed SKOS skeleton, then replaces the whole source
 * record, so the format becomes "skos" and uri and version are cleared.
 */
#include "adapters/skos.hpp"

#include "adapters/skos_skeleton.hpp"
#include "adapters/turtle_owl.hpp"

namespace tarnquill::adapters {

std::expected<core::Ontology, core::EngineError> load_skos(std::string_view content) {
    auto ontology = load_turtle_owl(content);
    if (!ontology) return ontology;
    add_skos_skeleton(*ontology);
    ontology->source = core::OntologySource{.format = "skos", .uri = std::nullopt, .version = std::nullopt};
    return ontology;
}

}  // namespace tarnquill::adapters
