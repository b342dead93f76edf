// The YAML reader's failure value and the rules that shape its text.
#pragma once

#include <string>
#include <string_view>

#include "yaml/events.hpp"
#include "yaml/path.hpp"

namespace tarnquill::yaml {

/// A reading failure, held as its finished text (path, message, position).
struct ReadError {
    std::string text;
};

/// Appends " at line L column C", or nothing at line 1 column 1.
void append_position(std::string& out, Mark mark);

/// "{path}: {message} at line L column C", the path left out at the root.
[[nodiscard]] ReadError message_failure(const Path& path, std::string_view message, Mark mark);

/// A failure without a path: the text with its position appended.
[[nodiscard]] ReadError positioned_failure(std::string_view text, Mark mark);

}  // namespace tarnquill::yaml
