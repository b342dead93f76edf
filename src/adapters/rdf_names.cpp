#include "adapters/rdf_names.hpp"

namespace tarnquill::adapters {

using turtle::TermKind;

std::string iri_local_name(std::string_view iri) {
    std::size_t separator = iri.rfind('#');
    if (separator == std::string_view::npos) separator = iri.rfind('/');
    if (separator == std::string_view::npos) return std::string(iri);
    return std::string(iri.substr(separator + 1));
}

static std::string blank_node_name(std::string_view id) {
    std::string name;
    name.reserve(id.size() + 2);
    name += "_:";
    name += id;
    return name;
}

std::string rdf_subject_name(const turtle::Term& subject) {
    switch (subject.kind) {
        case TermKind::Iri: return iri_local_name(subject.value);
        case TermKind::BlankNode: return blank_node_name(subject.value);
        case TermKind::Triple: return "_:reified";
        case TermKind::Literal: return turtle::to_ntriples(subject);  // the reader never gives one
    }
    return {};
}

std::string rdf_object_name(const turtle::Term& object) {
    switch (object.kind) {
        case TermKind::Iri: return iri_local_name(object.value);
        case TermKind::BlankNode: return blank_node_name(object.value);
        case TermKind::Literal:
        case TermKind::Triple: return turtle::to_ntriples(object);
    }
    return {};
}

}  // namespace tarnquill::adapters
