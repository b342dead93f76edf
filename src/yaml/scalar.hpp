// The words and number forms of YAML scalars, and the description of a
// node for type failures.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "yaml/events.hpp"

namespace tarnquill::yaml {

/// ~, null, Null, NULL.
[[nodiscard]] bool is_null_word(std::string_view text);

/// true, True, TRUE, false, False, FALSE.
[[nodiscard]] std::optional<bool> boolean_word(std::string_view text);

/// Whether an untagged plain scalar reads as null.
[[nodiscard]] inline bool is_untagged_null(const Event& scalar) {
    return scalar.style == ScalarStyle::Plain && scalar.tag == Tag::None &&
           (scalar.value.empty() || is_null_word(scalar.value));
}

/// The class of a scalar's tag as the parser resolved it ("!!int" arrives
/// as "tag:yaml.org,2002:int"); an empty text is no tag.
[[nodiscard]] Tag classify_tag(std::string_view tag);

/// The two parts of a type failure: either "invalid type: {found},
/// expected {field's}" or, for a scalar whose text does not fit its core
/// tag, "invalid value: {found}, expected {tag's}".
struct Unexpected {
    bool invalid_value = false;
    std::string found;
    std::string_view tag_expected;
};

/// Describes the first event of a node that its field cannot take.
[[nodiscard]] Unexpected describe_unexpected(const Event& node);

}  // namespace tarnquill::yaml
