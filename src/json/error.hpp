// The error value of the JSON facility: a message and, for errors found
// while reading JSON text, the 1-based line and column where reading
// stopped. Line 0 means the error has no position.
#pragma once

#include <cstddef>
#include <string>

namespace tarnquill::json {

struct JsonError {
    std::string message;
    std::size_t line = 0;
    std::size_t column = 0;

    /// The message, followed by " at line {L} column {C}" unless line is 0.
    [[nodiscard]] std::string display() const;
};

}  // namespace tarnquill::json
