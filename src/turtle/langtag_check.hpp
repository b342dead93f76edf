// Well-formedness of BCP 47 language tags.
#pragma once

#include <optional>
#include <string_view>

namespace tarnquill::turtle {

/// Checks `tag` against the BCP 47 grammar (langtag, private use or one of
/// the grandfathered tags, letters compared without case). Returns the
/// checker's message for a tag that is not well-formed, nothing otherwise.
[[nodiscard]] std::optional<std::string_view> language_tag_error(std::string_view tag);

}  // namespace tarnquill::turtle
