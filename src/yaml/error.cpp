/*
 * Builds the text of a ReadError: an optional path prefix, then the message, then the position
 * that append_position adds.
 */
#include "yaml/error.hpp"

#include "yaml/messages.hpp"

namespace tarnquill::yaml {

void append_position(std::string& out, Mark mark) {
    // A mark equal to Mark{} adds nothing, so the text ends at the message.
    if (mark == Mark{}) return;
    out += messages::at_line;
    out += std::to_string(mark.line);
    out += messages::column;
    out += std::to_string(mark.column);
}

ReadError message_failure(const Path& path, std::string_view message, Mark mark) {
    ReadError error;
    // At the root, neither the path nor its separator is written.
    if (!path.is_root()) {
        path.append_to(error.text);
        error.text += messages::path_separator;
    }
    error.text += message;
    append_position(error.text, mark);
    return error;
}

ReadError positioned_failure(std::string_view text, Mark mark) {
    ReadError error{std::string(text)};
    append_position(error.text, mark);
    return error;
}

}  // namespace tarnquill::yaml
