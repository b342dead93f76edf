/*
 * Renders a JsonError as text, with its position when line is nonzero.
 */
#include "json/error.hpp"

namespace tarnquill::json {

std::string JsonError::display() const {
    if (line == 0) return message;
    return message + " at line " + std::to_string(line) + " column " + std::to_string(column);
}

}  // namespace tarnquill::json
