/*
 * Turns RDF terms into the names the loaders use: an IRI becomes its local part, a blank node "_:"
 * plus its identifier, and literals and quoted triples their N-Triples text. The view functions
 * return either a view into the term or static text, or a view into the caller's scratch string,
 * which they overwrite. The owning functions wrap them with a local scratch and copy the result
 * out.
 */
#include "adapters/rdf_names.hpp"

namespace tarnquill::adapters {

using turtle::TermKind;

static constexpr std::string_view kReifiedName = "_:reified";

static std::string_view local_part(std::string_view iri) {
    std::size_t separator = iri.rfind('#');
    if (separator == std::string_view::npos) separator = iri.rfind('/');
    if (separator == std::string_view::npos) return iri;
    return iri.substr(separator + 1);
}

std::string iri_local_name(std::string_view iri) { return std::string(local_part(iri)); }

// The returned view aliases scratch, so the next call with the same scratch overwrites the name it
// gave before.
static std::string_view blank_node_name(std::string_view id, std::string& scratch) {
    scratch.assign("_:");
    scratch.append(id);
    return scratch;
}

static std::string_view ntriples_name(const turtle::Term& term, std::string& scratch) {
    scratch.clear();
    turtle::append_ntriples(scratch, term);
    return scratch;
}

std::string_view rdf_subject_name_view(const turtle::Term& subject, std::string& scratch) {
    switch (subject.kind) {
        case TermKind::Iri: return local_part(subject.value);
        case TermKind::BlankNode: return blank_node_name(subject.value, scratch);
        // Every quoted-triple subject gets this one shared name.
        case TermKind::Triple: return kReifiedName;
        case TermKind::Literal: return ntriples_name(subject, scratch);  // the reader never gives one
    }
    // Reached only for a kind outside the enumerators, and gives an empty view.
    return {};
}

std::string_view rdf_object_name_view(const turtle::Term& object, std::string& scratch) {
    switch (object.kind) {
        case TermKind::Iri: return local_part(object.value);
        case TermKind::BlankNode: return blank_node_name(object.value, scratch);
        case TermKind::Literal:
        case TermKind::Triple: return ntriples_name(object, scratch);
    }
    return {};
}

// The scratch dies with this call, so the view must be copied into a string before returning.
std::string rdf_subject_name(const turtle::Term& subject) {
    std::string scratch;
    return std::string(rdf_subject_name_view(subject, scratch));
}

std::string rdf_object_name(const turtle::Term& object) {
    std::string scratch;
    return std::string(rdf_object_name_view(object, scratch));
}

}  // namespace tarnquill::adapters
