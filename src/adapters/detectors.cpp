/*
 * Seven format tests. Each accepts a document when the hint (a file name) ends with one of its
 * suffixes, or, failing that, when the content holds one of its marker strings. Only the JSON-LD
 * test needs a hint and parses the content. The tests know nothing of each other: detect.cpp asks
 * them in a fixed order and the first yes wins, so a test here may also accept documents of
 * another format.
 */
#include "adapters/detectors.hpp"

#include <initializer_list>

#include "json/reader.hpp"
#include "text/utf8.hpp"

namespace tarnquill::adapters {
namespace {

// Markers and suffixes are ASCII, so searching the raw bytes answers the
// same as searching their UTF-8 decoding with defects replaced.
bool contains(std::string_view content, std::string_view marker) {
    return content.find(marker) != std::string_view::npos;
}

bool hint_ends_with(std::optional<std::string_view> hint, std::initializer_list<std::string_view> suffixes) {
    if (!hint) return false;
    for (const std::string_view suffix : suffixes) {
        if (hint->ends_with(suffix)) return true;
    }
    return false;
}

}  // namespace

bool detect_native_yaml(std::string_view content, std::optional<std::string_view> hint) {
    if (hint_ends_with(hint, {".native.yaml", ".tarnquill.yaml", ".ont.yaml"})) return true;
    // A leading byte-order mark is a signature, not content, so the window
    // starts after it, as the YAML reader does.
    const std::string_view window = text::without_byte_order_mark(content).substr(0, native_yaml_window);
    // The linkml_version: exclusion keeps a LinkML schema, which also has classes:, away from the
    // native loader, but only when that marker falls within the first 512 bytes.
    return contains(window, "classes:") && !contains(window, "linkml_version:");
}

bool detect_linkml(std::string_view content, std::optional<std::string_view> hint) {
    if (hint_ends_with(hint, {".linkml.yaml", ".linkml.yml"})) return true;
    // Unlike the native test, this one searches the whole content, so a native file without the
    // native suffix but with both classes: and slots: past the window can land here.
    return contains(content, "linkml_version:") || (contains(content, "classes:") && contains(content, "slots:"));
}

bool detect_obo(std::string_view content, std::optional<std::string_view> hint) {
    if (hint_ends_with(hint, {".obo"})) return true;
    // The format-version: header must open the content, after any byte order mark, while [Term]
    // may appear anywhere.
    return text::without_byte_order_mark(content).starts_with("format-version:") || contains(content, "[Term]");
}

bool detect_jsonld(std::string_view content, std::optional<std::string_view> hint) {
    // Parsing the whole document is the costliest test, so it runs only for a JSON-like file name;
    // without a hint this test never accepts.
    if (!hint_ends_with(hint, {".jsonld", ".json"})) return false;
    const auto document = json::read_json(content);
    if (!document || !document->is_object()) return false;
    return document->contains("@context") || document->contains("@graph");
}

bool detect_turtle_owl(std::string_view content, std::optional<std::string_view> hint) {
    if (hint_ends_with(hint, {".ttl", ".turtle", ".owl"})) return true;
    return contains(content, "@prefix") || contains(content, "owl:Class");
}

bool detect_shacl(std::string_view content, std::optional<std::string_view> hint) {
    // This is a substring test, not a suffix test, so a hint with shacl anywhere, directory names
    // included, is accepted.
    if (hint && contains(*hint, "shacl")) return true;  // covers ".shacl.ttl"
    return contains(content, "sh:NodeShape") || contains(content, "sh:PropertyShape");
}

bool detect_skos(std::string_view content, std::optional<std::string_view> hint) {
    if (hint_ends_with(hint, {".skos.ttl"})) return true;
    return contains(content, "skos:Concept") || contains(content, "skos:broader");
}

}  // namespace tarnquill::adapters
