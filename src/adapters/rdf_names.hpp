// Names that the RDF loaders give to terms.
#pragma once

#include <string>
#include <string_view>

#include "turtle/term.hpp"

namespace tarnquill::adapters {

/// The local part of an IRI: the text after its last '#' when it has one,
/// else after its last '/', else the whole IRI.
[[nodiscard]] std::string iri_local_name(std::string_view iri);

/// A subject's name: an IRI's local name, "_:" and a blank node's
/// identifier, or "_:reified" for a quoted triple.
[[nodiscard]] std::string rdf_subject_name(const turtle::Term& subject);

/// An object's name: an IRI's local name, "_:" and a blank node's
/// identifier, a literal in N-Triples form, or "<< s p o >>" in N-Triples
/// form for a quoted triple.
[[nodiscard]] std::string rdf_object_name(const turtle::Term& object);

}  // namespace tarnquill::adapters
