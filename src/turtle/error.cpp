/*
 * Renders a ParseError as its message followed by the filled position suffix.
 */
#include "turtle/error.hpp"

#include "text/format.hpp"
#include "turtle/messages.hpp"

namespace tarnquill::turtle {

std::string ParseError::display() const {
    return message + text::fill(messages::position_suffix, {std::to_string(line), std::to_string(position)});
}

}  // namespace tarnquill::turtle
