// Filling the "{}" slots of a message text.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace tarnquill::text {

/// Replaces each "{}" of `pattern`, left to right, by the next argument.
[[nodiscard]] std::string fill(std::string_view pattern, std::initializer_list<std::string_view> args);

}  // namespace tarnquill::text
