/*
 * Loads an OBO flat file into the core ontology model. The content is first checked as UTF-8 in
 * full, and a defect ends the load with a Parse error. After that, lines are trimmed and scanned
 * one by one. Stanza headers close the pending term and decide whether the lines after them are
 * read. Only [Term] lines are parsed, through read_tag_line, into an OboTerm. flush_obo_term turns
 * each finished term into a class, a "label" property and its relationships.
 */
#include "adapters/obo.hpp"

#include <string>

#include "adapters/messages.hpp"
#include "adapters/plain_text.hpp"
#include "text/byte_order_mark.hpp"
#include "text/utf8.hpp"

namespace tarnquill::adapters {
namespace {

constexpr std::string_view term_header = "[Term]";
constexpr std::string_view id_tag = "id: ";
constexpr std::string_view name_tag = "name: ";
constexpr std::string_view is_a_tag = "is_a: ";
constexpr std::string_view relationship_tag = "relationship: ";

// The defect has no length when the content ends mid-sequence, which gives the shorter
// "incomplete" message.
std::string utf8_failure(const text::Utf8Defect& defect) {
    const std::string index = std::to_string(defect.index);
    if (!defect.length) return std::string(messages::incomplete_utf8) + index;
    return std::string(messages::invalid_utf8_prefix) + std::to_string(*defect.length) +
           std::string(messages::invalid_utf8_middle) + index;
}

bool is_stanza_header(std::string_view line) {
    // The line is already trimmed here, so "[Term]" or "[Typedef]" with spaces around it still
    // counts as a header.
    return line.size() >= 2 && line.front() == '[' && line.back() == ']';
}

std::string_view cut_before(std::string_view text, std::string_view marker) {
    return text.substr(0, text.find(marker));
}

// An is_a value ends at its comment ("!") and at a trailing qualifier block
// ("{...}"), whichever comes first.
std::string_view super_class_id(std::string_view value) {
    // Example: "GO:2 {source=x} ! cell" is cut at "!" to "GO:2 {source=x} ", then at " {" to "GO:2
    // ", and trimmed to "GO:2".
    return trim_white_space(cut_before(cut_before(value, "!"), " {"));
}

void read_tag_line(std::string_view line, OboTerm& term) {
    // A repeated id or name line overwrites the earlier one, while every is_a line adds a super
    // class.
    if (line.starts_with(id_tag)) {
        term.id = std::string(trim_white_space(line.substr(id_tag.size())));
    } else if (line.starts_with(name_tag)) {
        term.name = std::string(trim_white_space(line.substr(name_tag.size())));
    } else if (line.starts_with(is_a_tag)) {
        term.is_a.emplace_back(super_class_id(line.substr(is_a_tag.size())));
    } else if (line.starts_with(relationship_tag)) {
        const auto tokens = split_white_space(line.substr(relationship_tag.size()));
        // Example: "part_of GO:3 ! note" gives ("part_of", "GO:3"), and "part_of GO:3!note" gives
        // the same. A line with fewer than two tokens is dropped.
        if (tokens.size() >= 2) term.relationships.emplace_back(tokens[0], cut_before(tokens[1], "!"));
    }
}

}  // namespace

void flush_obo_term(OboTerm term, std::vector<core::OntologyClass>& classes,
                    std::vector<core::Property>& properties, std::vector<core::Relationship>& relationships) {
    if (!term.id) return;
    // The display name is copied into each relationship and into the property before being moved
    // into the class, so the class must be built last.
    std::string display_name = term.name ? std::move(*term.name) : *term.id;
    for (auto& [type, target] : term.relationships) {
        relationships.push_back(core::Relationship{
            .name = std::move(type),
            .iri = std::nullopt,
            .from_class = display_name,
            .to_class = std::move(target),
            .direction = core::Direction::Out,
        });
    }
    properties.push_back(core::Property{
        .name = "label",
        .iri = std::nullopt,
        .owner_class = display_name,
        .datatype = core::Datatype::String,
        .required = true,
        .unique = false,
    });
    classes.push_back(core::OntologyClass{
        .name = std::move(display_name),
        .iri = std::move(term.id),
        .super_classes = std::move(term.is_a),
        .description = std::nullopt,
    });
}

std::expected<core::Ontology, core::EngineError> load_obo(std::string_view content) {
    // Byte indexes in messages count from after the mark, as lines do.
    content = text::skip_byte_order_mark(content);
    // The whole content is checked before any line is read, so a defect anywhere means no partial
    // ontology is returned.
    if (const auto defect = text::first_utf8_defect(content)) {
        return std::unexpected(core::EngineError::parse(utf8_failure(*defect)));
    }
    core::Ontology ontology;
    OboTerm pending;
    // Only the lines of a [Term] stanza fill a term; the file header and
    // other stanzas such as [Typedef] are skipped, and every stanza header
    // ends the term before it.
    bool in_term = false;
    for (const std::string_view raw_line : split_lines(content)) {
        const std::string_view line = trim_white_space(raw_line);
        if (is_stanza_header(line)) {
            // std::exchange leaves `pending` empty, so the next stanza starts a fresh term.
            flush_obo_term(std::exchange(pending, {}), ontology.classes, ontology.properties,
                           ontology.relationships);
            in_term = line == term_header;
            continue;
        }
        if (in_term) read_tag_line(line, pending);
    }
    // The last term has no header after it, so it is flushed here.
    flush_obo_term(std::move(pending), ontology.classes, ontology.properties, ontology.relationships);
    ontology.source.format = "obo";
    return ontology;
}

}  // namespace tarnquill::adapters
