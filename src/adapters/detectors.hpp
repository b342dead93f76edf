// The seven format detectors: cheap tests of a file name's ending and of
// marker strings in the content. Every test compares bytes exactly.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace tarnquill::adapters {

/// The native YAML content test looks only at this many leading bytes.
inline constexpr std::size_t native_yaml_window = 512;

[[nodiscard]] bool detect_native_yaml(std::string_view content, std::optional<std::string_view> hint);
[[nodiscard]] bool detect_linkml(std::string_view content, std::optional<std::string_view> hint);
[[nodiscard]] bool detect_obo(std::string_view content, std::optional<std::string_view> hint);
/// Says no unless the hint ends with ".jsonld" or ".json"; then yes when
/// the content reads as JSON whose top level is an object with a key
/// "@context" or "@graph".
[[nodiscard]] bool detect_jsonld(std::string_view content, std::optional<std::string_view> hint);
[[nodiscard]] bool detect_turtle_owl(std::string_view content, std::optional<std::string_view> hint);
/// Also says yes when the hint contains "shacl" anywhere.
[[nodiscard]] bool detect_shacl(std::string_view content, std::optional<std::string_view> hint);
[[nodiscard]] bool detect_skos(std::string_view content, std::optional<std::string_view> hint);

}  // namespace tarnquill::adapters
