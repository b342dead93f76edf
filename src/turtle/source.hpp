// The reader's cursor over the document bytes.
#pragma once

#include <cstddef>
#include <string_view>

namespace tarnquill::turtle {

/// A place in the document: the line (from 1) and the byte position
/// within that line (from 1).
struct Position {
    std::size_t line = 1;
    std::size_t column = 1;
};

/// The document and the cursor. advance() is the only code that moves the
/// cursor and the only code that changes the line and the position.
class Source {
public:
    explicit Source(std::string_view bytes) : bytes_(bytes) {}

    /// The byte under the cursor, or -1 at the end of the document.
    [[nodiscard]] int peek() const { return at_ < bytes_.size() ? static_cast<unsigned char>(bytes_[at_]) : -1; }

    /// The byte `ahead` places after the cursor, or -1 past the end.
    [[nodiscard]] int peek_at(std::size_t ahead) const {
        return at_ + ahead < bytes_.size() ? static_cast<unsigned char>(bytes_[at_ + ahead]) : -1;
    }

    [[nodiscard]] bool at_end() const { return at_ >= bytes_.size(); }
    [[nodiscard]] std::size_t offset() const { return at_; }
    [[nodiscard]] std::string_view bytes() const { return bytes_; }
    [[nodiscard]] std::string_view rest() const { return bytes_.substr(at_); }
    [[nodiscard]] Position position() const { return position_; }

    [[nodiscard]] bool starts_with(std::string_view word) const { return rest().starts_with(word); }

    /// Whether the cursor stands on `word`, ASCII letters compared without case.
    [[nodiscard]] bool starts_with_ignoring_case(std::string_view word) const;

    void advance() {
        if (at_ >= bytes_.size()) return;
        if (bytes_[at_] == '\n') {
            ++position_.line;
            position_.column = 1;
        } else {
            ++position_.column;
        }
        ++at_;
    }

    void advance(std::size_t count) {
        for (std::size_t i = 0; i < count; ++i) advance();
    }

private:
    std::string_view bytes_;
    std::size_t at_ = 0;
    Position position_;
};

}  // namespace tarnquill::turtle
