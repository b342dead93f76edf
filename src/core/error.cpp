/*
 * Builds an error's display text as its kind's prefix followed by the detail, reserving the
 * combined length once.
 */
#include "core/error.hpp"

#include <string_view>

namespace tarnquill::core {

static std::string_view prefix_of(ErrorKind kind) {
    switch (kind) {
        case ErrorKind::Parse: return "parse error: ";
        case ErrorKind::Validation: return "validation error: ";
        case ErrorKind::UnsupportedFormat: return "unsupported format: ";
        case ErrorKind::Serialization: return "serialization error: ";
        case ErrorKind::Yaml: return "yaml error: ";
    }
    // A kind outside the enumerators gets no prefix, so message() then returns the detail alone.
    return "";
}

std::string EngineError::message() const {
    const std::string_view prefix = prefix_of(kind);
    std::string text;
    text.reserve(prefix.size() + detail.size());
    text += prefix;
    text += detail;
    return text;
}

}  // namespace tarnquill::core
