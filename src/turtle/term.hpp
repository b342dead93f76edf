// RDF terms and triples as the reader hands them over.
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace tarnquill::turtle {

enum class TermKind { Iri, BlankNode, Literal, Triple };

struct Triple;

/// One RDF term. `value` holds the absolute IRI, the blank node's
/// identifier (without "_:") or the literal's lexical form with escapes
/// decoded. A literal has a `language` tag or a `datatype` IRI or neither
/// (a simple literal). A quoted triple keeps its parts in `triple`.
struct Term {
    TermKind kind = TermKind::Iri;
    std::string value;
    std::string language;
    std::string datatype;
    // Kept across reuse of the term so that a quoted triple costs one
    // allocation per slot; meaningful only while kind is Triple.
    std::unique_ptr<Triple> triple;

    /// The quoted triple, or null for any other kind of term.
    [[nodiscard]] const Triple* quoted() const { return kind == TermKind::Triple ? triple.get() : nullptr; }
};

struct Triple {
    Term subject;
    Term predicate;
    Term object;
};

/// Empties `term` for reuse as a term of `kind`, keeping its buffers.
void reset(Term& term, TermKind kind);

/// Appends the N-Triples form of a term: <iri>, _:id, a literal between
/// double quotes (LF, CR, the double quote and the backslash escaped) with
/// "@tag" or "^^<datatype>", and a quoted triple as "<< s p o >>".
void append_ntriples(std::string& out, const Term& term);

[[nodiscard]] std::string to_ntriples(const Term& term);

/// Appends a literal's lexical form between double quotes, escaped as in
/// N-Triples.
void append_quoted_lexical(std::string& out, std::string_view lexical);

}  // namespace tarnquill::turtle
