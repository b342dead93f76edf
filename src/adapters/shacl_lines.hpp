// The line scan that turns SHACL keywords written in a Turtle text into
// constraints. It reads the text as written, not the parsed triples: the
// prefix counts only as "sh", and a datatype or pattern needs its sh:path
// on the same line.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/ontology.hpp"

namespace tarnquill::adapters {

/// `text` without the ";" and "." characters at its two ends.
[[nodiscard]] std::string_view shacl_clean(std::string_view text);

/// The target class named after "sh:targetClass" on the line: the local
/// part after the last "#" when there is one, otherwise the cleaned value.
[[nodiscard]] std::optional<std::string> shacl_target_class(std::string_view line);

/// The target class of the first line of `text` that mentions sh:targetClass.
[[nodiscard]] std::optional<std::string> shacl_first_target_class(std::string_view text);

/// The cleaned text after `keyword` on the line, without surrounding double
/// quotes, as a JSON string.
[[nodiscard]] core::JsonValue shacl_value(std::string_view line, std::string_view keyword);

/// The property named after "sh:path" on the line: the text after the last
/// "#", else after the last "/", else after the first ":", else the whole
/// cleaned value.
[[nodiscard]] std::optional<std::string> shacl_path_property(std::string_view line);

/// The constraints the lines of `text` give: per line a min_count for its
/// target class, then a datatype and a pattern constraint for the first
/// target class of the document.
[[nodiscard]] std::vector<core::Constraint> shacl_constraints(std::string_view text);

}  // namespace tarnquill::adapters
