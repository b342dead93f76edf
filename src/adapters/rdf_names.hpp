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

/// The same names without making a text of their own: a view into the
/// term (an IRI's local name), into static text, or into `scratch`, which
/// is overwritten. Valid while the term and `scratch` are unchanged.
[[nodiscard]] std::string_view rdf_subject_name_view(const turtle::Term& subject, std::string& scratch);
[[nodiscard]] std::string_view rdf_object_name_view(const turtle::Term& object, std::string& scratch);

}  // namespace tarnquill::adapters
