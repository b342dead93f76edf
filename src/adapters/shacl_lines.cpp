/*
 * Scans Turtle text for SHACL keywords line by line, without using the parsed triples. Each line
 * is trimmed. A keyword's value is the text from the keyword's first occurrence up to its next
 * one, trimmed, with ";" and "." removed from its ends and with brackets or quotes stripped.
 * shacl_constraints first finds the document's first target class. It then emits a min-count for
 * each targetClass line, and datatype and pattern constraints for the lines that also carry
 * sh:path, all attached to that first class.
 */
#include "adapters/shacl_lines.hpp"

#include <initializer_list>
#include <utility>

#include "adapters/plain_text.hpp"

namespace tarnquill::adapters {
namespace {

constexpr std::string_view target_class_keyword = "sh:targetClass";
constexpr std::string_view datatype_keyword = "sh:datatype";
constexpr std::string_view pattern_keyword = "sh:pattern";
constexpr std::string_view path_keyword = "sh:path";

bool contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

// The text after the keyword's first occurrence, up to its next one.
std::optional<std::string_view> piece_after(std::string_view line, std::string_view keyword) {
    // For "sh:datatype xsd:string ." the piece is " xsd:string .". A second occurrence of the
    // keyword on the same line ends the piece.
    const std::size_t at = line.find(keyword);
    if (at == std::string_view::npos) return std::nullopt;
    const std::string_view rest = line.substr(at + keyword.size());
    return rest.substr(0, rest.find(keyword));
}

// The first trim lets the marks behind trailing spaces be reached. The second trim removes spaces
// those marks had hidden, so " xsd:string ." becomes "xsd:string".
std::string_view clean_up(std::string_view piece) {
    return trim_white_space(shacl_clean(trim_white_space(piece)));
}

// Every repeated character is removed at each end, so "<<a>>" becomes "a". An empty text stays
// empty.
std::string_view strip_all(std::string_view text, char leading, char trailing) {
    while (!text.empty() && text.front() == leading) text.remove_prefix(1);
    while (!text.empty() && text.back() == trailing) text.remove_suffix(1);
    return text;
}

// The cleaned value after a keyword, without its angle brackets.
std::optional<std::string_view> iri_value_after(std::string_view line, std::string_view keyword) {
    const auto piece = piece_after(line, keyword);
    if (!piece) return std::nullopt;
    return strip_all(clean_up(*piece), '<', '>');
}

bool is_clean_mark(char c) { return c == ';' || c == '.'; }

}  // namespace

std::string_view shacl_clean(std::string_view text) {
    while (!text.empty() && is_clean_mark(text.front())) text.remove_prefix(1);
    while (!text.empty() && is_clean_mark(text.back())) text.remove_suffix(1);
    return text;
}

std::optional<std::string> shacl_target_class(std::string_view line) {
    const auto value = iri_value_after(line, target_class_keyword);
    if (!value) return std::nullopt;
    const std::size_t hash = value->rfind('#');
    if (hash == std::string_view::npos) return std::string(*value);
    return std::string(value->substr(hash + 1));
}

std::optional<std::string> shacl_first_target_class(std::string_view text) {
    for (const std::string_view raw_line : split_lines(text)) {
        const std::string_view line = trim_white_space(raw_line);
        // The first mentioning line decides. Because contains already found the keyword, the
        // result always holds a value, though it may be empty.
        if (contains(line, target_class_keyword)) return shacl_target_class(line);
    }
    return std::nullopt;
}

core::JsonValue shacl_value(std::string_view line, std::string_view keyword) {
    const auto piece = piece_after(line, keyword);
    // A line without the keyword gives an empty JSON string rather than no value.
    return core::JsonValue(std::string(strip_all(clean_up(piece.value_or("")), '"', '"')));
}

std::optional<std::string> shacl_path_property(std::string_view line) {
    const auto value = iri_value_after(line, path_keyword);
    if (!value) return std::nullopt;
    // The value runs on to the end of the line, so in the one-line layout
    // ("sh:path ex:name ; sh:datatype xsd:string") the path is its first
    // word, without the brackets and marks that close it.
    std::string_view path = value->substr(0, value->find_first_of(" \t"));
    while (!path.empty() && (is_clean_mark(path.back()) || path.back() == '>')) path.remove_suffix(1);
    // The ontology names properties by the local part of their IRI, so a
    // full IRI gives that part and a prefixed name the part after its prefix.
    std::size_t cut = path.rfind('#');
    if (cut == std::string_view::npos) cut = path.rfind('/');
    // This is reached only without '#' or '/': "ex:name" gives "name", and the first colon is
    // used, so "a:b:c" gives "b:c".
    if (cut == std::string_view::npos) cut = path.find(':');
    // With no separator the whole path is the name, and it may be empty.
    if (cut == std::string_view::npos) return std::string(path);
    return std::string(path.substr(cut + 1));
}

std::vector<core::Constraint> shacl_constraints(std::string_view text) {
    std::vector<core::Constraint> constraints;
    // This is computed over the whole text before the loop, so a path line that comes before any
    // targetClass line is still attached to the document's first target class.
    const std::optional<std::string> first_target = shacl_first_target_class(text);
    for (const std::string_view raw_line : split_lines(text)) {
        const std::string_view line = trim_white_space(raw_line);
        if (contains(line, target_class_keyword)) {
            // Every targetClass line adds a min-count of 1, so two lines naming the same class
            // give two constraints. The value_or fallback is not needed here, since the keyword is
            // known to be present.
            constraints.push_back(core::Constraint{
                .kind = core::ConstraintKind::MinCount,
                .target_class = shacl_target_class(line).value_or(""),
                .property = std::nullopt,
                .value = json::from_integer(1),
            });
        }
        // A document with no targetClass line yields no datatype or pattern constraints, only
        // nothing at all.
        if (!first_target) continue;
        const std::optional<std::string> path = shacl_path_property(line);
        if (!path) continue;
        // One path line can yield both constraints, Datatype before Pattern, each holding the
        // value after its own keyword.
        for (const auto& [keyword, kind] : {std::pair{datatype_keyword, core::ConstraintKind::Datatype},
                                            std::pair{pattern_keyword, core::ConstraintKind::Pattern}}) {
            if (!contains(line, keyword)) continue;
            constraints.push_back(core::Constraint{
                .kind = kind,
                .target_class = *first_target,
                .property = *path,
                .value = shacl_value(line, keyword),
            });
        }
    }
    return constraints;
}

}  // namespace tarnquill::adapters
