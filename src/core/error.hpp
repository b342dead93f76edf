// The error value of the loaders and the query pipeline.
#pragma once

#include <string>

namespace tarnquill::core {

enum class ErrorKind { Parse, Validation, UnsupportedFormat, Serialization, Yaml };

/// A failure with its payload text. For Serialization and Yaml the payload
/// is the reader's whole error text (message and position) as the reader
/// displays it; message() only adds the variant's prefix.
struct EngineError {
    ErrorKind kind;
    std::string detail;

    [[nodiscard]] static EngineError parse(std::string text) { return {ErrorKind::Parse, std::move(text)}; }
    [[nodiscard]] static EngineError validation(std::string text) {
        return {ErrorKind::Validation, std::move(text)};
    }
    [[nodiscard]] static EngineError unsupported_format(std::string text) {
        return {ErrorKind::UnsupportedFormat, std::move(text)};
    }
    [[nodiscard]] static EngineError serialization(std::string text) {
        return {ErrorKind::Serialization, std::move(text)};
    }
    [[nodiscard]] static EngineError yaml(std::string text) { return {ErrorKind::Yaml, std::move(text)}; }

    /// The display text, such as "validation error: {detail}".
    [[nodiscard]] std::string message() const;
};

}  // namespace tarnquill::core
