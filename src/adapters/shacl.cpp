/*
 * Reads a SHACL document as OWL/RDFS Turtle, then appends the constraints that a line scan of the
 * raw text finds. The scan runs only once the Turtle parse has succeeded.
 */
#include "adapters/shacl.hpp"

#include "adapters/shacl_lines.hpp"
#include "adapters/turtle_owl.hpp"
#include "text/utf8.hpp"

namespace tarnquill::adapters {

std::expected<core::Ontology, core::EngineError> load_shacl(std::string_view content) {
    auto ontology = load_turtle_owl(content);
    if (!ontology) return ontology;
    for (core::Constraint& constraint : shacl_constraints(text::decode_lossy(content))) {
        ontology->constraints.push_back(std::move(constraint));
    }
    // This overwrites the format tag that the Turtle loader set.
    ontology->source.format = "shacl";
    return ontology;
}

}  // namespace tarnquill::adapters
