#include "adapters/jsonld.hpp"

#include <utility>

#include "adapters/jsonld_turtle.hpp"
#include "adapters/turtle_owl.hpp"
#include "json/reader.hpp"
#include "json/tree.hpp"
#include "text/byte_order_mark.hpp"

namespace tarnquill::adapters {

std::expected<core::Ontology, core::EngineError> load_jsonld(std::string_view content) {
    // A leading byte order mark is the file's encoding signature; the strict
    // JSON reader, which reads JSON text, would refuse it.
    auto read = json::read_json(text::skip_byte_order_mark(content));
    if (!read) return std::unexpected(core::EngineError::serialization(read.error().display()));
    // Freed without allocating, should memory run out while it is translated.
    const json::Tree document(std::move(*read));
    const auto turtle_text = jsonld_turtle_text(*document);
    if (!turtle_text) return std::unexpected(turtle_text.error());
    auto ontology = load_turtle_owl(*turtle_text);
    if (!ontology) return ontology;
    ontology->source = core::OntologySource{
        .format = "jsonld",
        .uri = jsonld_document_id(*document),
        .version = std::nullopt,
    };
    return ontology;
}

}  // namespace tarnquill::adapters
