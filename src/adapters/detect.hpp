// The one entry of the loaders: recognises the format of a document from
// its file name and content and runs that format's loader.
#pragma once

#include <expected>
#include <optional>
#include <string_view>

#include "core/error.hpp"
#include "core/ontology.hpp"

namespace tarnquill::adapters {

/// The name of the first detector that accepts (the loader's format word),
/// or nothing when none does.
[[nodiscard]] std::optional<std::string_view> detected_format(std::string_view content,
                                                              std::optional<std::string_view> hint);

/// Runs the loader of the first detector that accepts and returns its
/// result unchanged; no other format is tried after a loader fails. When no
/// detector accepts: UnsupportedFormat "could not detect ontology format".
/// The hint (a file name or path) serves detection only.
[[nodiscard]] std::expected<core::Ontology, core::EngineError> load_ontology(std::string_view content,
                                                                           std::optional<std::string_view> hint);

}  // namespace tarnquill::adapters
