// Reading a whole file by path into memory.
#pragma once

#include <expected>
#include <string>
#include <string_view>

namespace tarnquill::python {

/// The whole content of the file, read once into one buffer, or the
/// platform's error text: for an operating-system error, the system's
/// message for the code followed by " (os error {code})".
[[nodiscard]] std::expected<std::string, std::string> read_whole_file(std::string_view path);

}  // namespace tarnquill::python
