// The Turtle reader over a whole document, relative IRIs resolved against
// a fixed base.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "checks.hpp"
#include "turtle/parser.hpp"

using namespace tarnquill;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view document(reinterpret_cast<const char*>(data), size);
    std::string written;
    // Each triple's shape is checked first, and then its three terms are written in N-Triples form
    // into one buffer that is cleared per triple, so the UTF-8 check covers exactly this triple.
    const auto on_triple = [&](const turtle::Term& subject, const turtle::Term& predicate,
                               const turtle::Term& object) {
        fuzz::require(subject.kind != turtle::TermKind::Literal, "a subject is no literal");
        fuzz::require(predicate.kind == turtle::TermKind::Iri, "a predicate is an IRI");
        written.clear();
        turtle::append_ntriples(written, subject);
        turtle::append_ntriples(written, predicate);
        turtle::append_ntriples(written, object);
        fuzz::require(text::is_valid_utf8(written), "every term is UTF-8");
    };
    const auto parsed = turtle::parse_turtle(document, on_triple, "http://example.org/base/");
    if (!parsed) {
        fuzz::require_display_text(parsed.error().display());
        // The error's place is a line from 1 and a byte position on that line; it must fall within
        // the document or at most one past the end of its line.
        fuzz::require(fuzz::place_within(document, parsed.error().line, parsed.error().position),
                      "an error's place lies in the document");
    }
    return 0;
}
