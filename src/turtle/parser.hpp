// The Turtle reader: RDF 1.1 Turtle plus quoted triples (<< s p o >>) in
// subject and object position.
#pragma once

#include <expected>
#include <functional>
#include <optional>
#include <string_view>

#include "turtle/error.hpp"
#include "turtle/term.hpp"

namespace tarnquill::turtle {

/// Receives each triple, in document order. The terms stay valid only for
/// the length of the call.
using TripleHandler = std::function<void(const Term& subject, const Term& predicate, const Term& object)>;

/// Reads `document` as one Turtle document and calls `on_triple` once per
/// triple as it reads. A leading byte order mark is skipped, and lines and
/// positions count from the byte after it. Relative IRIs resolve against
/// `base_iri` (or a later @base/BASE); without either they are errors.
/// Stops at the first error; triples before it have already been handed
/// over.
[[nodiscard]] std::expected<void, ParseError> parse_turtle(std::string_view document, const TripleHandler& on_triple,
                                                           std::optional<std::string_view> base_iri = std::nullopt);

}  // namespace tarnquill::turtle
