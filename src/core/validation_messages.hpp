// The texts of validation failures, each written in this one place.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace tarnquill::core::validation_messages {

// Sums the part lengths first and reserves once, so the appends never reallocate; for {"unknown
// class: ", "Foo"} that is 15 + 3 = 18 bytes reserved.
[[nodiscard]] inline std::string join(std::initializer_list<std::string_view> parts) {
    std::size_t length = 0;
    for (const std::string_view part : parts) length += part.size();
    std::string text;
    text.reserve(length);
    for (const std::string_view part : parts) text += part;
    return text;
}

[[nodiscard]] inline std::string unknown_class(std::string_view cls) { return join({"unknown class: ", cls}); }

[[nodiscard]] inline std::string duplicate_alias(std::string_view alias) {
    return join({"duplicate alias: ", alias});
}

[[nodiscard]] inline std::string unknown_relationship(std::string_view relationship) {
    return join({"unknown relationship: ", relationship});
}

// check_step gives this when the current class fits no end the direction allows, so under "in" it
// names the target class instead, and under "both" the current class that fits neither end.
[[nodiscard]] inline std::string does_not_originate(std::string_view relationship, std::string_view cls) {
    return join({"relationship '", relationship, "' does not originate from class '", cls, "'"});
}

[[nodiscard]] inline std::string does_not_target(std::string_view relationship, std::string_view cls) {
    return join({"relationship '", relationship, "' does not target class '", cls, "'"});
}

[[nodiscard]] inline std::string filter_alias_not_in_pattern(std::string_view alias) {
    return join({"filter alias not in pattern: ", alias});
}

[[nodiscard]] inline std::string unknown_property(std::string_view property, std::string_view cls) {
    return join({"unknown property '", property, "' on class '", cls, "'"});
}

// Kept as a string_view, not a builder, because it takes no argument; check_returns wraps it in
// std::string.
inline constexpr std::string_view empty_return = "return clause must not be empty";

[[nodiscard]] inline std::string return_alias_not_in_pattern(std::string_view alias) {
    return join({"return alias not in pattern: ", alias});
}

// Only class_of_alias uses this, when neither the start node nor any step binds the alias.
[[nodiscard]] inline std::string alias_not_found(std::string_view alias) { return join({"alias not found: ", alias}); }

}  // namespace tarnquill::core::validation_messages
