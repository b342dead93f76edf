/*
 * Translates a JSON-LD vocabulary into Turtle text for the OWL Turtle loader. jsonld_turtle_text
 * first writes owl and rdfs @prefix lines, then one @prefix line for each string entry of a
 * top-level @context object. It then walks the nodes: the @graph array, or the document itself
 * when it is an array, or else the document as a single node. Each node needs a string @id. Its
 * @type entries become owl type statements, and its keys whose expanded IRI ends in subClassOf,
 * domain or range become rdfs statements. The first failing node stops the whole translation with
 * its error, and the collected lines are joined by newlines.
 */
#include "adapters/jsonld_turtle.hpp"

#include <utility>

#include "adapters/messages.hpp"
#include "adapters/rdf_vocabulary.hpp"

namespace tarnquill::adapters {
namespace {

using json::JsonValue;

using rdf_vocabulary::owl_namespace;
using rdf_vocabulary::rdfs_namespace;

// One Parse error serves both values that yield no IRIs and values that are neither a string, an
// @id object nor an array.
core::EngineError unsupported_value() { return core::EngineError::parse(std::string(messages::jsonld_unsupported_value)); }

// The value under `key` when `value` is an object that has the key.
const JsonValue* member(const JsonValue& value, const char* key) {
    // A string, array or number has no members, so the lookup answers null instead of failing.
    if (!value.is_object()) return nullptr;
    const auto found = value.find(key);
    return found == value.end() ? nullptr : &*found;
}

const std::string* string_member(const JsonValue& value, const char* key) {
    const JsonValue* found = member(value, key);
    // Also null when the key's value is not a string, because get_ptr gives null on a type
    // mismatch.
    return found == nullptr ? nullptr : found->get_ptr<const JsonValue::string_t*>();
}

std::string prefix_line(std::string_view prefix, std::string_view iri) {
    std::string line = "@prefix ";
    line.append(prefix).append(": <").append(iri).append("> .");
    return line;
}

std::string statement(std::string_view subject, std::string_view predicate, std::string_view object) {
    std::string line = "<";
    // Subject and object are full IRIs in angle brackets, and the predicate is a prefixed name
    // such as rdfs:domain, which resolves through the rdfs line written first.
    line.append(subject).append("> ").append(predicate).append(" <").append(object).append("> .");
    return line;
}

std::string type_statement(std::string_view subject, std::string_view type) {
    std::string line = "<";
    // The type is a prefixed name such as owl:Class, written without angle brackets.
    line.append(subject).append("> a ").append(type).append(" .");
    return line;
}

// Context prefixes go into the map and become @prefix lines; entries that
// are not strings declare nothing.
JsonLdPrefixes read_context(const JsonValue& document, std::vector<std::string>& lines) {
    JsonLdPrefixes prefixes;
    const JsonValue* context = member(document, "@context");
    // A missing or non-object @context declares no prefixes, so every later key that has a colon
    // fails in expand_key.
    if (context == nullptr || !context->is_object()) return prefixes;
    for (const auto& [prefix, value] : context->items()) {
        const auto* iri = value.get_ptr<const JsonValue::string_t*>();
        if (iri == nullptr) continue;
        lines.push_back(prefix_line(prefix, *iri));
        prefixes.insert({prefix, *iri});
    }
    return prefixes;
}

std::vector<const JsonValue*> nodes_of(const JsonValue& document) {
    const JsonValue* listing = member(document, "@graph");
    // A @graph that is not an array is ignored; then a top-level array lists the nodes itself, and
    // anything else is taken as one node.
    if (listing == nullptr || !listing->is_array()) listing = document.is_array() ? &document : nullptr;
    // A single-node document must carry its own string @id, or the translation fails.
    if (listing == nullptr) return {&document};
    std::vector<const JsonValue*> nodes;
    nodes.reserve(listing->size());
    for (const JsonValue& node : *listing) nodes.push_back(&node);
    return nodes;
}

std::vector<std::string> type_names(const JsonValue& node) {
    const JsonValue* types = member(node, "@type");
    if (types == nullptr) return {};
    // @type may be one string or an array, whose non-string elements are dropped; any other form
    // gives no types.
    if (const auto* single = types->get_ptr<const JsonValue::string_t*>()) return {*single};
    if (const auto* many = types->get_ptr<const JsonValue::array_t*>()) return jsonld_type_names(*many);
    return {};
}

void append_type_lines(std::string_view subject, const JsonValue& node, std::vector<std::string>& lines) {
    for (const std::string& type : type_names(node)) {
        // The match is a suffix test on the unexpanded type text, so owl:Class, rdfs:Class and a
        // plain Class all give owl:Class, and a type matching none of the three suffixes adds
        // nothing.
        if (type.ends_with("Class")) {
            lines.push_back(type_statement(subject, "owl:Class"));
        } else if (type.ends_with("ObjectProperty")) {
            lines.push_back(type_statement(subject, "owl:ObjectProperty"));
        } else if (type.ends_with("DatatypeProperty")) {
            lines.push_back(type_statement(subject, "owl:DatatypeProperty"));
        }
    }
}

// Keys get no exception for "http://" or "https://": any prefix before the
// first ":" must be declared.
std::expected<std::string, core::EngineError> expand_key(std::string_view key, const JsonLdPrefixes& prefixes) {
    const std::size_t colon = key.find(':');
    if (colon == std::string_view::npos) return std::string(key);
    const std::string prefix(key.substr(0, colon));
    const auto found = prefixes.find(prefix);
    if (found == prefixes.end()) {
        return std::unexpected(core::EngineError::parse(std::string(messages::jsonld_unknown_prefix) + prefix));
    }
    return found->second + std::string(key.substr(colon + 1));
}

std::expected<void, core::EngineError> append_key_lines(std::string_view subject, std::string_view key,
                                                        const JsonValue& value, const JsonLdPrefixes& prefixes,
                                                        std::vector<std::string>& lines) {
    const auto expanded = expand_key(key, prefixes);
    if (!expanded) return std::unexpected(expanded.error());
    const auto iris = jsonld_value_iris(value, prefixes);
    if (!iris) return std::unexpected(iris.error());
    // Every key that does not start with @ passes this check, so a number, a boolean or an empty
    // array under any key fails the node, even under a key that writes nothing.
    if (iris->empty()) return std::unexpected(unsupported_value());

    // subClassOf uses only the first IRI, while domain and range write one statement per IRI; keys
    // with other endings write nothing.
    if (expanded->ends_with("subClassOf")) {
        lines.push_back(statement(subject, "rdfs:subClassOf", iris->front()));
    } else if (expanded->ends_with("domain")) {
        for (const std::string& iri : *iris) lines.push_back(statement(subject, "rdfs:domain", iri));
    } else if (expanded->ends_with("range")) {
        for (const std::string& iri : *iris) lines.push_back(statement(subject, "rdfs:range", iri));
    }
    return {};
}

std::expected<void, core::EngineError> append_node_lines(const JsonValue& node, const JsonLdPrefixes& prefixes,
                                                         std::vector<std::string>& lines) {
    const std::string* id = string_member(node, "@id");
    if (id == nullptr) return std::unexpected(core::EngineError::parse(std::string(messages::jsonld_node_missing_id)));
    // The subject goes through expand_curie, which keeps full http(s) IRIs and unknown prefixes as
    // they are, unlike the key expansion.
    const std::string subject = expand_curie(*id, prefixes);
    append_type_lines(subject, node, lines);
    for (const auto& [key, value] : node.items()) {
        // Keys such as @id, @type and @context are skipped here; @id and @type were already used
        // above.
        if (key.starts_with('@')) continue;
        auto added = append_key_lines(subject, key, value, prefixes, lines);
        if (!added) return added;
    }
    return {};
}

}  // namespace

std::expected<std::vector<std::string>, core::EngineError> jsonld_value_iris(const JsonValue& value,
                                                                             const JsonLdPrefixes& prefixes) {
    // Resolution is recursive over a string, an object with a string @id, or an array of these,
    // flattened: ["ex:A", {"@id": "ex:B"}] gives two IRIs. Anything else, such as a number in an
    // array, fails the whole value.
    if (const auto* text = value.get_ptr<const JsonValue::string_t*>()) {
        return std::vector<std::string>{expand_curie(*text, prefixes)};
    }
    if (const auto* id = string_member(value, "@id")) return std::vector<std::string>{expand_curie(*id, prefixes)};
    const auto* elements = value.get_ptr<const JsonValue::array_t*>();
    if (elements == nullptr) return std::unexpected(unsupported_value());
    std::vector<std::string> iris;
    for (const JsonValue& element : *elements) {
        auto nested = jsonld_value_iris(element, prefixes);
        if (!nested) return nested;
        for (std::string& iri : *nested) iris.push_back(std::move(iri));
    }
    return iris;
}

std::string expand_curie(std::string_view text, const JsonLdPrefixes& prefixes) {
    // Full http and https IRIs are returned before the colon split, so their scheme is never
    // looked up as a prefix.
    if (text.starts_with("http://") || text.starts_with("https://")) return std::string(text);
    const std::size_t colon = text.find(':');
    if (colon == std::string_view::npos) return std::string(text);
    const auto found = prefixes.find(std::string(text.substr(0, colon)));
    // An undeclared prefix leaves the text unchanged: foo:bar stays foo:bar.
    if (found == prefixes.end()) return std::string(text);
    return found->second + std::string(text.substr(colon + 1));
}

std::vector<std::string> jsonld_type_names(const JsonValue::array_t& elements) {
    std::vector<std::string> names;
    for (const JsonValue& element : elements) {
        if (const auto* name = element.get_ptr<const JsonValue::string_t*>()) names.push_back(*name);
    }
    return names;
}

std::expected<std::string, core::EngineError> jsonld_turtle_text(const JsonValue& document) {
    std::vector<std::string> lines;
    // owl and rdfs are declared first, so the prefixed names in the generated statements resolve.
    lines.push_back(prefix_line("owl", owl_namespace));
    lines.push_back(prefix_line("rdfs", rdfs_namespace));
    const JsonLdPrefixes prefixes = read_context(document, lines);
    for (const JsonValue* node : nodes_of(document)) {
        auto added = append_node_lines(*node, prefixes, lines);
        if (!added) return std::unexpected(std::move(added.error()));
    }
    std::size_t size = 0;
    // Each line is counted with one byte for a separator, so a single reservation covers the
    // joined text (one byte spare, since the last line gets no newline).
    for (const std::string& line : lines) size += line.size() + 1;
    std::string text;
    text.reserve(size);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i != 0) text += '\n';
        text += lines[i];
    }
    return text;
}

// The document's own @id, unexpanded, becomes the source URI; an array document, or one without a
// string @id, gives none.
std::optional<std::string> jsonld_document_id(const JsonValue& document) {
    if (const std::string* id = string_member(document, "@id")) return *id;
    return std::nullopt;
}

}  // namespace tarnquill::adapters
