// The dialect names that build accepts.
#pragma once

#include <optional>
#include <string_view>

#include "core/build.hpp"

namespace tarnquill::python {

/// "gql" and "cypher5", compared exactly; no name and every other text
/// choose the default dialect. No name is refused.
[[nodiscard]] core::Dialect dialect_from_name(std::optional<std::string_view> name);

}  // namespace tarnquill::python
