#include "adapters/detect.hpp"

#include <array>
#include <string>

#include "adapters/detectors.hpp"
#include "adapters/jsonld.hpp"
#include "adapters/linkml.hpp"
#include "adapters/messages.hpp"
#include "adapters/native_yaml.hpp"
#include "adapters/obo.hpp"
#include "adapters/shacl.hpp"
#include "adapters/skos.hpp"
#include "adapters/turtle_owl.hpp"
#include "text/byte_order_mark.hpp"

namespace tarnquill::adapters {
namespace {

using Loaded = std::expected<core::Ontology, core::EngineError>;

struct Format {
    std::string_view name;
    bool (*accepts)(std::string_view content, std::optional<std::string_view> hint);
    Loaded (*load)(std::string_view content);
};

// Asked from the top; the first that accepts decides, so the order settles
// which format wins when several markers match.
constexpr std::array<Format, 7> kFormats{{
    {"native_yaml", detect_native_yaml, load_native_yaml},
    {"linkml", detect_linkml, load_linkml},
    {"obo", detect_obo, load_obo},
    {"jsonld", detect_jsonld, load_jsonld},
    {"turtle_owl", detect_turtle_owl, load_turtle_owl},
    {"shacl", detect_shacl, load_shacl},
    {"skos", detect_skos, load_skos},
}};

// The detectors look at the content after a leading byte order mark, as
// every loader reads it, so a file is given the same loader with or
// without one.
const Format* first_accepting(std::string_view content, std::optional<std::string_view> hint) {
    content = text::skip_byte_order_mark(content);
    for (const Format& format : kFormats) {
        if (format.accepts(content, hint)) return &format;
    }
    return nullptr;
}

}  // namespace

std::optional<std::string_view> detected_format(std::string_view content, std::optional<std::string_view> hint) {
    const Format* format = first_accepting(content, hint);
    if (format == nullptr) return std::nullopt;
    return format->name;
}

std::expected<core::Ontology, core::EngineError> load_ontology(std::string_view content,
                                                               std::optional<std::string_view> hint) {
    const Format* format = first_accepting(content, hint);
    if (format == nullptr) {
        return std::unexpected(core::EngineError::unsupported_format(std::string(messages::undetected_format)));
    }
    return format->load(content);
}

}  // namespace tarnquill::adapters
