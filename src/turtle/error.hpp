// The reader's failure: a message and where the reader stopped.
#pragma once

#include <cstddef>
#include <string>

namespace tarnquill::turtle {

struct ParseError {
    std::string message;
    std::size_t line = 1;
    std::size_t position = 1;  // byte position in the line, from 1

    /// The message followed by " on line {line} at position {position}".
    [[nodiscard]] std::string display() const;
};

}  // namespace tarnquill::turtle
