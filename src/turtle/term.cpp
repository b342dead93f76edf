/*
 * Resets terms for reuse and writes them as N-Triples text. reset clears the strings but leaves
 * `triple` untouched, so a term that once held a quoted triple keeps that allocation for the next
 * one. append_ntriples works by kind and recurses through quoted triples; to_ntriples wraps it
 * into a fresh string.
 */
#include "turtle/term.hpp"

namespace tarnquill::turtle {

void reset(Term& term, TermKind kind) {
    term.kind = kind;
    term.value.clear();
    term.language.clear();
    term.datatype.clear();
}

void append_quoted_lexical(std::string& out, std::string_view lexical) {
    // Reserves for the unescaped text and its two quotes; each escape needs one more byte beyond
    // that.
    out.reserve(out.size() + lexical.size() + 2);
    out += '"';
    for (char c : lexical) {
        switch (c) {
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            // Every other byte, tabs and UTF-8 sequences included, is copied as it is.
            default: out += c; break;
        }
    }
    out += '"';
}

void append_ntriples(std::string& out, const Term& term) {
    switch (term.kind) {
        case TermKind::Iri:
            out += '<';
            out += term.value;
            out += '>';
            return;
        case TermKind::BlankNode:
            out += "_:";
            out += term.value;
            return;
        case TermKind::Literal:
            append_quoted_lexical(out, term.value);
            // A language tag wins over a datatype; with neither the literal is written as its
            // quoted form alone.
            if (!term.language.empty()) {
                out += '@';
                out += term.language;
            } else if (!term.datatype.empty()) {
                out += "^^<";
                out += term.datatype;
                out += '>';
            }
            return;
        case TermKind::Triple:
            out += "<< ";
            append_ntriples(out, term.triple->subject);
            out += ' ';
            append_ntriples(out, term.triple->predicate);
            out += ' ';
            append_ntriples(out, term.triple->object);
            out += " >>";
            return;
    }
}

std::string to_ntriples(const Term& term) {
    std::string out;
    append_ntriples(out, term);
    return out;
}

}  // namespace tarnquill::turtle
