// The OBO flat-file loader: a line scanner over [Term] stanzas that reads
// their id, name, is_a and relationship tags.
#pragma once

#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/error.hpp"
#include "core/ontology.hpp"

namespace tarnquill::adapters {

/// The term being read, from its [Term] header to the next stanza header.
struct OboTerm {
    std::optional<std::string> id;
    std::optional<std::string> name;
    std::vector<std::string> is_a;                                   // super class ids
    std::vector<std::pair<std::string, std::string>> relationships;  // (type, target id)
};

/// Appends what a term yields when it has an id: its class (named by its
/// name, else its id), its "label" property and one relationship per
/// relationship line. A term without an id yields nothing.
void flush_obo_term(OboTerm term, std::vector<core::OntologyClass>& classes,
                    std::vector<core::Property>& properties, std::vector<core::Relationship>& relationships);

/// Fails with Parse only when the content is not valid UTF-8.
[[nodiscard]] std::expected<core::Ontology, core::EngineError> load_obo(std::string_view content);

}  // namespace tarnquill::adapters
