// IRI references (RFC 3987): checking, and resolution against a base
// (RFC 3986, section 5.2).
#pragma once

#include <expected>
#include <optional>
#include <string>
#include <string_view>

namespace tarnquill::turtle {

/// Checks `reference` and writes the absolute IRI it denotes to `out`
/// (replacing its content). Without a base, `reference` must itself be an
/// absolute IRI and is written unchanged; with one, which the caller has
/// checked before, it is resolved against it. A failure returns the
/// checker's message and leaves `out` unspecified.
[[nodiscard]] std::expected<void, std::string> resolve_iri(std::string_view reference,
                                                           std::optional<std::string_view> base, std::string& out);

}  // namespace tarnquill::turtle
